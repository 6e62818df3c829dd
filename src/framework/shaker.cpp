/*
 * Shakes transforms with short tweens timed by a coroutine. Shaker does the work: StartShake
 * clears the old shake and starts the Shake routine, which calls MoveTo and then waits for as long
 * as that move lasts. ScreenShaker and TransformsShaker add Shakers to their own object in
 * OnCreate, aim them through toShake and from then on just forward calls.
 */
#include "framework/shaker.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/animation/tween_manager.h"

namespace cf {

void Shaker::Describe(TypeBuilder<Shaker>& type) {
  type.Named("Framework.Utils.Shaker")
      .Base<Component>()
      .Field("toShake", &Shaker::toShake)
      .Field("moveDir", &Shaker::moveDir)
      .Field("angle", &Shaker::angle)
      .Method("ClearShake", &Shaker::ClearShake);
}

void Shaker::StartShake(int shakesCount, float strength, float speed) {
  // Goes first, so that the target is put back before the new routine records initialPos.
  ClearShake();
  everStarted = true;
  shakeRoutine = StartRoutine(Shake(shakesCount, strength, speed));
}

void Shaker::ClearShake() {
  // Before the first shake initialPos is still zero, and restoring it would send the target to its
  // parent's origin.
  if (!everStarted) return;
  if (Transform* target = toShake.Get()) target->SetLocalPosition(initialPos);
  shakeRoutine.Stop();
}

void Shaker::MoveTo(glm::vec3 position, float seconds) {
  // The tween's callbacks hold this copy, so a later change of toShake does not redirect a move
  // under way.
  Ref<Transform> target = toShake;
  if (!target) return;
  Engine::Current().Static<TweenManager>().To<glm::vec3>(
      target->Id(), [target] { return target->LocalPosition(); },
      [target](glm::vec3 value) { target->SetLocalPosition(value); }, position, seconds);
}

Routine Shaker::Shake(int shakesCount, float strength, float speed) {
  if (!toShake) co_return;
  initialPos = toShake->LocalPosition();
  Random& random = Engine::Current().Rand();
  for (int i = 0; i < shakesCount; ++i) {
    // One angle serves both pushes of a shake. Any value but negative infinity is taken as degrees
    // and turned into radians, so 90 becomes about 1.571.
    const float a = std::isinf(angle) && angle < 0
                        ? random.Range(-glm::pi<float>(), glm::pi<float>())
                        : angle * 0.017453292f;
    const float cosine = std::cos(a), sine = std::sin(a);
    // With moveDir (1, 0, 1), strength 0.1 and an angle of 30 degrees, this push is about (0.087,
    // 0, 0.05) and the mirrored one (0.087, 0, -0.05).
    MoveTo(
        initialPos + glm::vec3(moveDir.x * cosine, moveDir.y * sine, moveDir.z * sine) * strength,
        speed);
    co_await Seconds(speed);
    // The mirrored angle: the x offset keeps its sign, y and z change theirs.
    MoveTo(
        initialPos + glm::vec3(moveDir.x * cosine, -moveDir.y * sine, -moveDir.z * sine) * strength,
        speed);
    co_await Seconds(speed);
  }
  MoveTo(initialPos, speed);
  // Waits out the move home, so that listeners hear of the end after its time has passed.
  co_await Seconds(speed);
  if (endShakeEvent.HasSubscribers()) endShakeEvent.Raise();
}

void ScreenShaker::Describe(TypeBuilder<ScreenShaker>& type) {
  type.Named("Framework.Utils.ScreenShaker").Base<Component>().Field("cam", &ScreenShaker::cam);
}

void ScreenShaker::OnCreate() {
  if (!cam) cam = Camera::Main();
  shaker = Owner().AddComponent<Shaker>();
  // Without a camera the Shaker is still made but has no target, so its shakes end at once.
  if (cam) {
    Transform& camera = cam->GetTransform();
    shaker->toShake = camera.Parent() ? camera.Parent() : Ref<Transform>(camera);
  }
}

void ScreenShaker::StartShake(int shakesCount, float strength, float speed) {
  if (shaker) shaker->StartShake(shakesCount, strength, speed);
}

void ScreenShaker::ClearShake() {
  if (shaker) shaker->ClearShake();
}

void TransformShaker::Describe(TypeBuilder<TransformShaker>& type) {
  type.Named("Framework.Utils.TransformShaker")
      .Field("transform", &TransformShaker::transform)
      .Field("strength", &TransformShaker::strength)
      .Field("repeatCount", &TransformShaker::repeatCount)
      .Field("speed", &TransformShaker::speed);
}

void TransformsShaker::Describe(TypeBuilder<TransformsShaker>& type) {
  type.Named("Framework.Utils.TransformsShaker")
      .Base<Component>()
      .Field("transforms", &TransformsShaker::transforms)
      .Method("StartShake", &TransformsShaker::StartShake)
      .Method("ClearShake", &TransformsShaker::ClearShake);
}

void TransformsShaker::OnCreate() {
  // Taken by reference, so that the new Shaker is stored in the list's own entry and not in a
  // copy.
  for (TransformShaker& entry : transforms) {
    entry.shaker = Owner().AddComponent<Shaker>();
    entry.shaker->toShake = entry.transform;
  }
}

// Entries added to the list after OnCreate have no Shaker yet and are skipped.
void TransformsShaker::StartShake() {
  for (const TransformShaker& entry : transforms)
    if (entry.shaker) entry.shaker->StartShake(entry.repeatCount, entry.strength, entry.speed);
}

void TransformsShaker::ClearShake() {
  for (const TransformShaker& entry : transforms)
    if (entry.shaker) entry.shaker->ClearShake();
}

}  // namespace cf
