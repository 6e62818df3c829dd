/*
 * Turns objects by code and relays an animation's end. PingPongRotation derives its pose afresh
 * from the game clock and two fixed end turns, so errors do not build up. SimpleRotation instead
 * adds a small step to the current rotation each frame. AnimCompleter works only when called.
 */
#include "game/props/scene_animations.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/scene/scene_object.h"

namespace cf::game {

void PingPongRotation::Describe(TypeBuilder<PingPongRotation>& type) {
  type.Named("Game.PingPongRotation")
      .Base<Component>()
      .Field("anglesMax", &PingPongRotation::anglesMax)
      .Field("pingDuration", &PingPongRotation::pingDuration)
      .Field("worldAxis", &PingPongRotation::worldAxis);
}

void PingPongRotation::OnCreate() {
  myTransform = GetTransform();
  const glm::quat rest = myTransform->Rotation();
  // The axis scaled by the angle is read as Euler degrees: axis (0, 1, 0) with 30 gives (0, 30,
  // 0), applied on top of the starting rotation.
  rotationA = rest * QuaternionFromEuler(worldAxis * anglesMax.x);
  rotationB = rest * QuaternionFromEuler(worldAxis * anglesMax.y);
}

void PingPongRotation::OnUpdate() {
  if (pingDuration > 0) {
    const float span = 2 * pingDuration;
    // With 5 seconds one way the span is 10. At time 12, `into` is 2 and ping 0.4; at time 17,
    // `into` is 7 and ping (10 - 7) / 5 = 0.6, on the way back.
    const float into = std::fmod(Engine::Current().Time().Time(), span);
    ping = (into <= pingDuration ? into : span - into) / pingDuration;
  } else {
    ping = 0;  // no swing rather than a turn of no number
  }
  // The blend goes the short way round.
  const glm::quat to = glm::dot(rotationA, rotationB) < 0 ? -rotationB : rotationB;
  // A weighted sum of two unit quaternions is usually shorter than one, so it is normalised before
  // use as a rotation.
  myTransform->SetRotation(glm::normalize(rotationA * (1 - ping) + to * ping));
}

void SimpleRotation::Describe(TypeBuilder<SimpleRotation>& type) {
  type.Named("Game.SimpleRotation")
      .Base<Component>()
      .Field("rotationSpeed", &SimpleRotation::rotationSpeed)
      .Field("rotationAxis", &SimpleRotation::rotationAxis)
      .Field("isLocalAxis", &SimpleRotation::isLocalAxis)
      .Method("SetSpeed", &SimpleRotation::SetSpeed);
}

// The axis is fixed here, so changing rotationAxis or isLocalAxis later has no effect, whereas
// SetSpeed works at once.
void SimpleRotation::OnFirstFrame() {
  currentTransform = GetTransform();
  const Transform& transform = *currentTransform;
  switch (rotationAxis) {
    case RotationAxis::UP:
      finalRotationAxis = isLocalAxis ? transform.Up() : kUp;
      break;
    case RotationAxis::RIGHT:
      finalRotationAxis = isLocalAxis ? transform.Right() : kRight;
      break;
    case RotationAxis::FORWARD:
      finalRotationAxis = isLocalAxis ? transform.Forward() : kForward;
      break;
  }
}

void SimpleRotation::OnUpdate() {
  if (rotationSpeed == 0 || !currentTransform) return;
  // At 90 degrees a second, a frame of 0.02 seconds turns the object by 1.8 degrees.
  const float degrees = rotationSpeed * Engine::Current().Time().DeltaTime();
  currentTransform->SetLocalRotation(
      currentTransform->LocalRotation() *
      glm::angleAxis(glm::radians(degrees), glm::normalize(finalRotationAxis)));
}

void AnimCompleter::Describe(TypeBuilder<AnimCompleter>& type) {
  type.Named("Game.AnimCompleter")
      .Base<Component>()
      .Method("AnimCompleted", &AnimCompleter::AnimCompleted);
}

void AnimCompleter::AnimCompleted() {
  // Without a listener or an animator there is nothing to relay, and the call does nothing.
  if (!animCompletedEvent.HasSubscribers() || !animator) return;
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  animCompletedEvent.Raise(info);
}

}  // namespace cf::game
