#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/bound_event.h"
#include "engine/scene/component.h"
#include "geometry/bezier.h"

namespace cf {

/// Moves its object at a constant speed through `resolution` + 1 world samples of a spline,
/// straight from one sample to the next, optionally turning to face along it. At an end it wraps
/// round when `looping`, or stops and reports that end once.
class SplineFollower final : public Component {
 public:
  enum class UPDATE_METHOD : int32_t {
    FIXED_UPDATE = 0,   ///< Every fixed step, by the fixed step.
    NORMAL_UPDATE = 1,  ///< Every frame, by the frame time.
  };

  static void Describe(TypeBuilder<SplineFollower>& type);

  /// Follows `newSpline` from its start (or its end), placed there at once with `teleport`.
  void SetSpline(Ref<BezierSpline> newSpline, bool teleport, bool startAtEnd);
  /// Places the object at `progress` (0 to 1) along the spline, facing along it.
  void TeleportAtProgress(float progress);

  float Speed() const { return speed; }
  /// Turning from forward to backward (or back) aims at the sample behind (or ahead).
  void SetSpeed(float value);
  bool LookFoward() const { return lookForward; }
  void SetLookFoward(bool value) { lookForward = value; }
  Ref<BezierSpline> Spline() const { return spline; }

  BoundEvent<int32_t> splineCompletedEvent;  ///< +1 at the far end, -1 at the start.
  float speed = 10;                          ///< Metres a second; the sign gives the direction.
  float rotationSpeed = 10;  ///< Share of the turn toward the spline's direction, per second.
  bool lookForward = false;
  Ref<BezierSpline> spline;
  bool looping = false;
  int32_t resolution = 20;  ///< Samples from t = 0 to 1 are resolution + 1; below 1, none.
  UPDATE_METHOD updateMethod = UPDATE_METHOD::NORMAL_UPDATE;
  std::vector<glm::vec3> bezierCache;       ///< World points of the samples.
  std::vector<glm::vec3> bezierDirections;  ///< World directions at the samples.
  int32_t currentIndex = 0;                 ///< The sample being approached.
  bool completed = false;                   ///< An end was reached without looping.
  glm::vec3 lastPos{0};                     ///< The position before the last move.

 private:
  void OnCreate() override;
  void OnUpdate() override;
  void OnFixedStep() override;

  void CacheBezierSpline(bool teleport, bool startAtEnd);
  /// One step of `dt` seconds.
  void Move(float dt);
  /// What is left of this step's distance, toward the next sample.
  void MoveRest(float dt);
  /// Turns the forward axis a share `amount` (0 to 1) of the way toward `direction`.
  void TurnToward(glm::vec3 direction, float amount);
  bool HasSample(int index) const {
    return index >= 0 && index < static_cast<int>(bezierCache.size());
  }
  float StepTime() const;
};

}  // namespace cf
