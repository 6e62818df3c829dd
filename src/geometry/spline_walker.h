#pragma once

#include "engine/scene/component.h"
#include "geometry/bezier.h"

namespace cf {

/// How a walker runs its passes.
enum class SplineWalkerMode : int32_t { Once = 0, Loop = 1, PingPong = 2 };

/// Moves its object along a spline by progress: a full pass from t = 0 to 1 takes `duration`
/// seconds. It sets its local position to the spline's world point, so it follows the spline
/// exactly when it has no parent.
class SplineWalker final : public Component {
 public:
  static void Describe(TypeBuilder<SplineWalker>& type);

  Ref<BezierSpline> spline;
  float duration = 1;  ///< Seconds of game time for one pass; 0 or less holds the walker still.
  bool lookForward = false;
  SplineWalkerMode mode = SplineWalkerMode::Once;
  float progress = 0;  ///< 0 to 1.
  bool goingForward = true;

 private:
  void OnUpdate() override;
  void Advance(float step);
};

}  // namespace cf
