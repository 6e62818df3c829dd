#pragma once

#include <glm/vec3.hpp>
#include <limits>
#include <vector>

#include "engine/core/event.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "startup/framework_singleton.h"

namespace cf {

/// Shakes a transform's local position back and forth in a fixed pattern and tells when it is
/// done. A shake of n shakes makes 2n + 1 moves of `speed` seconds of game time each: for each
/// shake one push along its angle and one along the angle mirrored, then a move home.
class Shaker final : public Component {
 public:
  static void Describe(TypeBuilder<Shaker>& type);

  /// Clears any shake under way, then starts one from where `toShake` stands now. Without
  /// `toShake` it ends at once, without endShakeEvent.
  void StartShake(int shakesCount, float strength, float speed);
  /// Puts `toShake` back where the shake started and stops it, without endShakeEvent; a move
  /// under way runs out. Nothing before the first shake.
  void ClearShake();

  Event<> endShakeEvent;

  Ref<Transform> toShake;
  glm::vec3 moveDir{1, 0, 1};  ///< Weight of the offset on each axis.
  /// Degrees; negative infinity draws a new angle for every shake.
  float angle = -std::numeric_limits<float>::infinity();

 private:
  Routine Shake(int shakesCount, float strength, float speed);
  void MoveTo(glm::vec3 position, float seconds);

  RoutineHandle shakeRoutine;
  bool everStarted = false;
  glm::vec3 initialPos{0};
};

/// The singleton that shakes the camera rig: a Shaker on its own object, aimed at the camera's
/// parent (the rig) or, without one, at the camera. The camera is `cam` from scene data, else the
/// main camera.
class ScreenShaker final : public Framework::Utils::Singleton<ScreenShaker> {
 public:
  static void Describe(TypeBuilder<ScreenShaker>& type);

  void StartShake(int shakesCount, float strength, float speed);
  void ClearShake();
  Ref<Shaker> GetShaker() const { return shaker; }
  Ref<cf::Camera> Camera() const { return cam; }

  Ref<cf::Camera> cam;

 protected:
  void OnCreate() override;

 private:
  Ref<Shaker> shaker;
};

/// One transform of a TransformsShaker and how it shakes.
struct TransformShaker {
  static void Describe(TypeBuilder<TransformShaker>& type);
  Ref<Shaker> GetShaker() const { return shaker; }

  Ref<Transform> transform;
  float strength = 1;
  int32_t repeatCount = 3;
  float speed = 0.016f;  ///< Seconds a move.
  Ref<Shaker> shaker;    ///< Made for it when the TransformsShaker is created.
};

/// Shakes a set of transforms together, each with its own Shaker made at creation.
class TransformsShaker final : public Framework::Utils::Singleton<TransformsShaker> {
 public:
  static void Describe(TypeBuilder<TransformsShaker>& type);

  void StartShake();
  void ClearShake();

  std::vector<TransformShaker> transforms;

 protected:
  void OnCreate() override;
};

}  // namespace cf
