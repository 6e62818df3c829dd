#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/scene/world.h"

namespace cf::game {

/// Swings its object back and forth between two turns about `worldAxis`, `anglesMax.x` and
/// `anglesMax.y` degrees from where it stood, one way in `pingDuration` seconds of game time.
class PingPongRotation final : public Component {
 public:
  static void Describe(TypeBuilder<PingPongRotation>& type);

  glm::vec2 anglesMax{0};  ///< Degrees.
  float pingDuration = 5;  ///< Seconds one way; 0 or less holds the first turn.
  glm::vec3 worldAxis{0, 1, 0};

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  glm::quat rotationA{1, 0, 0, 0};
  glm::quat rotationB{1, 0, 0, 0};
  Ref<Transform> myTransform;
  float ping = 0;  ///< The last blend, 0 to 1.
};

/// Spins its object at `rotationSpeed` degrees a second of game time about one of its axes
/// (`isLocalAxis`) or the world's.
class SimpleRotation final : public Component {
 public:
  enum class RotationAxis : int32_t { UP = 0, RIGHT = 1, FORWARD = 2 };

  static void Describe(TypeBuilder<SimpleRotation>& type);

  void SetSpeed(float newSpeed) { rotationSpeed = newSpeed; }

  float rotationSpeed = 0;  ///< Degrees a second.
  RotationAxis rotationAxis = RotationAxis::UP;
  bool isLocalAxis = false;

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  Ref<Transform> currentTransform;
  glm::vec3 finalRotationAxis{0, 1, 0};  ///< Taken at its first frame, turned in its own space.
};

/// Relays an animation's end, bound as an animation event, to code.
class AnimCompleter final : public Component {
 public:
  using AnimCompleterDelegate = Event<const AnimatorStateInfo&>;

  static void Describe(TypeBuilder<AnimCompleter>& type);

  /// Raises `animCompletedEvent` with the animator's current state on layer 0.
  void AnimCompleted();

  AnimCompleterDelegate animCompletedEvent;

 protected:
  void OnCreate() override { animator = GetComponent<Animator>(); }

 private:
  Ref<Animator> animator;
};

}  // namespace cf::game
