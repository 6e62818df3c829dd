#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/routine.h"
#include "engine/scene/world.h"

namespace cf {

/// Drifts its object's local position from one random point of a box to the next, at a steady
/// speed of game time, while enabled. A point not yet reached when the drift is switched off is
/// kept, and the drift goes on toward it.
class FloatingMotion final : public Component {
 public:
  static void Describe(TypeBuilder<FloatingMotion>& type);

  float floatingSpeed = 0;  ///< Units a second of game time.
  glm::vec2 xAxisRange{0};  ///< Minimum and maximum of the local position on X.
  glm::vec2 yAxisRange{0};
  glm::vec2 zAxisRange{0};

  /// A point counts as reached within this distance.
  static constexpr float kArrival = 0.1f;
  /// Points drawn in one frame at most: a box within kArrival of the object draws no further
  /// until the next frame.
  static constexpr int kDrawsPerFrame = 8;

  const std::optional<glm::vec3>& TargetPosition() const { return targetPosition; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Drift();
  glm::vec3 DrawTarget() const;
  /// One frame's move; false when the target is already within reach.
  bool MoveTowardTarget();

  RoutineHandle floatRoutine;
  std::optional<glm::vec3> targetPosition;
  Ref<Transform> floatingTransform;
};

}  // namespace cf
