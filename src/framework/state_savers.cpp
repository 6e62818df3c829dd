/*
 * Copies the state of a body or a transform into reflected fields and writes it back on request.
 * SaveState and ResetState are a pair: a reset writes whatever the fields hold, so a save has to
 * come first for it to restore a real state. The body's values return at once, while a transform's
 * position and rotation can glide back through the tween manager.
 */
#include "framework/state_savers.h"

#include "engine/animation/tween_manager.h"

namespace cf {

void AStateSaver::Describe(TypeBuilder<AStateSaver>& type) {
  type.Named("Framework.Utils.AStateSaver")
      .Base<Component>()
      .Method("SaveState", &AStateSaver::SaveState)
      .Method("ResetState", &AStateSaver::ResetState);
}

void RigidbodyStateSaver::Describe(TypeBuilder<RigidbodyStateSaver>& type) {
  type.Named("Framework.Utils.RigidbodyStateSaver")
      .Base<AStateSaver>()
      .Field("rb", &RigidbodyStateSaver::rb)
      .Field("initialVelocity", &RigidbodyStateSaver::initialVelocity)
      .Field("intialAngularVelocity", &RigidbodyStateSaver::intialAngularVelocity)
      .Field("initialAngularDrag", &RigidbodyStateSaver::initialAngularDrag);
}

// The body is looked up before the base step, so that `rb` is already set when that runs.
void RigidbodyStateSaver::OnCreate() {
  rb = GetComponent<Rigidbody>();
  AStateSaver::OnCreate();
}

void RigidbodyStateSaver::SaveState() {
  const Rigidbody* body = rb.Get();
  // Without a body the fields keep what they held.
  if (!body) return;
  initialVelocity = body->Velocity();
  intialAngularVelocity = body->AngularVelocity();
  initialAngularDrag = body->AngularDrag();
}

// Restores motion and angular drag only; the position and rotation of the object are left alone.
void RigidbodyStateSaver::ResetState() {
  Rigidbody* body = rb.Get();
  if (!body) return;
  body->SetVelocity(initialVelocity);
  body->SetAngularVelocity(intialAngularVelocity);
  body->SetAngularDrag(initialAngularDrag);
}

void TransformStateSaver::Describe(TypeBuilder<TransformStateSaver>& type) {
  type.Named("Framework.Utils.TransformStateSaver")
      .Base<AStateSaver>()
      .Field("local", &TransformStateSaver::local)
      .Field("tweenTime", &TransformStateSaver::tweenTime)
      .Field("initialPos", &TransformStateSaver::initialPos)
      .Field("initialScale", &TransformStateSaver::initialScale)
      .Field("initialRotation", &TransformStateSaver::initialRotation);
}

// `local` has to be the same at save and reset, since the fields do not record their space. Under
// an unturned, unscaled parent at x = 10, a child at local x = 1 is saved as 1 or as 11.
void TransformStateSaver::SaveState() {
  const Transform& transform = GetTransform();
  initialPos = local ? transform.LocalPosition() : transform.Position();
  initialRotation = local ? transform.LocalRotation() : transform.Rotation();
  // Scale is kept in local terms whatever `local` says.
  initialScale = transform.LocalScale();
}

void TransformStateSaver::ResetState() {
  Transform& transform = GetTransform();
  // Scale snaps back at once, even when position and rotation are tweened.
  transform.SetLocalScale(initialScale);
  // A time of zero or less means no tween: the saved values are set directly.
  if (tweenTime <= 0) {
    if (local) {
      transform.SetLocalPosition(initialPos);
      transform.SetLocalRotation(initialRotation);
    } else {
      transform.SetPosition(initialPos);
      transform.SetRotation(initialRotation);
    }
    return;
  }
  TweenManager& tweens = Engine::Current().Static<TweenManager>();
  // The tweens run on after this method returns, so their callbacks capture this Ref by value and
  // not the local reference.
  const Ref<Transform> target(transform);
  if (local) {
    // Reads and writes local values, the space they were saved in. If the parent has moved since
    // the save, the object returns to its place relative to the parent.
    tweens.To<glm::vec3>(
        target.Id(), [target] { return target->LocalPosition(); },
        [target](glm::vec3 value) { target->SetLocalPosition(value); }, initialPos, tweenTime);
    tweens.To<glm::quat>(
        target.Id(), [target] { return target->LocalRotation(); },
        [target](glm::quat value) { target->SetLocalRotation(value); }, initialRotation, tweenTime);
  } else {
    // In world space the goal is the same spot in the scene, wherever the parent is now. Position
    // and rotation take the same tweenTime.
    tweens.To<glm::vec3>(
        target.Id(), [target] { return target->Position(); },
        [target](glm::vec3 value) { target->SetPosition(value); }, initialPos, tweenTime);
    tweens.To<glm::quat>(
        target.Id(), [target] { return target->Rotation(); },
        [target](glm::quat value) { target->SetRotation(value); }, initialRotation, tweenTime);
  }
}

}  // namespace cf
