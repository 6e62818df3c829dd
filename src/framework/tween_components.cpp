/*
 * Runs timed moves, turns and scalings as components, plus a constant rotator and a damped value.
 * The base tween owns the clock: Init records the start, and each update turns elapsed time into a
 * coefficient that the derived class applies between its start and end values. Derived Init
 * methods call the base first, then copy their own parameters and capture the target's current
 * state. A target that is gone is skipped while the clock runs on to the finish.
 */
#include "framework/tween_components.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/math.h"

namespace cf {

namespace {
// Init and OnUpdate must read the same clock, since elapsed time is the difference of the two
// readings.
float GameTime() { return Engine::Current().Time().Time(); }
}  // namespace

void Tween::TweenParams::Describe(TypeBuilder<TweenParams>& type) {
  type.Named("Framework.Utils.Tween.TweenParams").Field("duration", &TweenParams::duration);
}

void Tween::Describe(TypeBuilder<Tween>& type) {
  type.Named("Framework.Utils.Tween").Base<Component>().Field("duration", &Tween::duration);
}

// A second call restarts the timing from zero.
void Tween::Init(const TweenParams& params) {
  duration = params.duration;
  deltaTime = 0;
  startTime = GameTime();
  isTweening = true;
}

// The zero test avoids a division by zero. With a duration of 2, an elapsed 0.5 gives 0.25 and an
// elapsed 3 is capped at 1.
float Tween::Coef() const { return duration == 0 ? 1 : std::min(deltaTime / duration, 1.0f); }

void Tween::OnUpdate() {
  // The exact comparison works because the cap yields exactly 1. With a duration of 1 and updates
  // at 0.4, 0.8, 1.2 and 1.6 s after Init, the first three apply 0, 0.4 and 0.8, and the fourth
  // finishes.
  if (Coef() == 1) {
    isTweening = false;
    // Raised before the destruction, so subscribers receive a tween that still exists.
    if (onTweenFinished.HasSubscribers()) onTweenFinished.Raise(*this);
    World::Current().Destroy(*this);
    return;
  }
  // A tween with a non-zero duration waits here until Init is called.
  if (!isTweening) return;
  InternalUpdate();
  deltaTime = GameTime() - startTime;
}

void MoveTweenParams::Describe(TypeBuilder<MoveTweenParams>& type) {
  type.Named("Framework.Utils.MoveTween.MoveTweenParams")
      .Base<Tween::TweenParams>()
      .Field("target", &MoveTweenParams::target)
      .Field("destination", &MoveTweenParams::destination)
      .Field("trDestination", &MoveTweenParams::trDestination)
      .Field("isLocal", &MoveTweenParams::isLocal)
      .Field("x", &MoveTweenParams::x)
      .Field("y", &MoveTweenParams::y)
      .Field("z", &MoveTweenParams::z);
}

void MoveTween::Describe(TypeBuilder<MoveTween>& type) {
  type.Named("Framework.Utils.MoveTween")
      .Base<Tween>()
      .Field("target", &MoveTween::target)
      .Field("destination", &MoveTween::destination)
      .Field("trDestination", &MoveTween::trDestination)
      .Field("speed", &MoveTween::speed)
      .Field("local", &MoveTween::local);
}

void MoveTween::Init(const TweenParams& params) {
  Tween::Init(params);
  // Parameters of another kind give null here, and then only the base timing has been started.
  const auto* move = dynamic_cast<const MoveTweenParams*>(&params);
  if (!move) return;
  tMoveParams = *move;
  target = move->target;
  destination = move->destination;
  trDestination = move->trDestination;
  local = move->isLocal;
  // Captured in the same space that InternalUpdate writes in, or the blend would mix two spaces.
  if (target) startPos = local ? target->LocalPosition() : target->Position();
}

void MoveTween::OnFirstFrame() {
  // Infinity equals itself, so the unset marker can be found by plain comparison.
  if (destination == kUnsetDestination) destination = GetTransform().Position();
}

void MoveTween::InternalUpdate() {
  Transform* moved = target.Get();
  if (!moved) return;
  // Read again each frame while the start stays fixed, so a moving destination bends the path.
  const glm::vec3 to = trDestination ? trDestination->Position() : destination;
  // From 0 to 10, a coefficient of 0.25 gives 2.5.
  glm::vec3 point = glm::mix(startPos, to, Coef());
  const glm::vec3 current = local ? moved->LocalPosition() : moved->Position();
  const MoveTweenParams axes = tMoveParams.value_or(MoveTweenParams{});
  // A held axis takes its present value, not its starting one, so other code can move it during
  // the tween.
  if (!axes.x) point.x = current.x;
  if (!axes.y) point.y = current.y;
  if (!axes.z) point.z = current.z;
  if (local)
    moved->SetLocalPosition(point);
  else
    moved->SetPosition(point);
}

void RotateTweenParams::Describe(TypeBuilder<RotateTweenParams>& type) {
  type.Named("Framework.Utils.RotateTween.RotateTweenParams")
      .Base<Tween::TweenParams>()
      .Field("target", &RotateTweenParams::target)
      .Field("destination", &RotateTweenParams::destination)
      .Field("isLocal", &RotateTweenParams::isLocal);
}

void RotateTween::Describe(TypeBuilder<RotateTween>& type) {
  type.Named("Framework.Utils.RotateTween")
      .Base<Tween>()
      .Field("target", &RotateTween::target)
      .Field("local", &RotateTween::local);
}

void RotateTween::Init(const TweenParams& params) {
  Tween::Init(params);
  // Set before the cast, so an Init with parameters of another kind also keeps OnFirstFrame from
  // replacing the rotations.
  initialised = true;
  const auto* rotate = dynamic_cast<const RotateTweenParams*>(&params);
  if (!rotate) return;
  target = rotate->target;
  rotateDestination = QuaternionFromEuler(rotate->destination);
  local = rotate->isLocal;
  if (target) rotateStart = local ? target->LocalRotation() : target->Rotation();
}

void RotateTween::OnFirstFrame() {
  // An Init made before the first frame stands.
  if (initialised) return;
  // Equal ends make the blend give the same rotation at every coefficient.
  rotateStart = rotateDestination = GetTransform().Rotation();
}

void RotateTween::InternalUpdate() {
  Transform* turned = target.Get();
  if (!turned) return;
  const float c = Coef();
  // A weighted sum of unit quaternions is generally shorter than 1: halfway between no turn and 90
  // degrees its length is about 0.92. Normalising makes it a rotation again.
  const glm::quat blend = glm::normalize(rotateStart * (1 - c) + rotateDestination * c);
  if (local)
    turned->SetLocalRotation(blend);
  else
    turned->SetRotation(blend);
}

void ScaleTweenParams::Describe(TypeBuilder<ScaleTweenParams>& type) {
  type.Named("Framework.Utils.ScaleTween.ScaleTweenParams")
      .Base<Tween::TweenParams>()
      .Field("target", &ScaleTweenParams::target)
      .Field("scaleTo", &ScaleTweenParams::scaleTo);
}

void ScaleTween::Describe(TypeBuilder<ScaleTween>& type) {
  type.Named("Framework.Utils.ScaleTween")
      .Base<Tween>()
      .Field("target", &ScaleTween::target)
      .Field("scaleTo", &ScaleTween::scaleTo);
}

void ScaleTween::Init(const TweenParams& params) {
  Tween::Init(params);
  const auto* scale = dynamic_cast<const ScaleTweenParams*>(&params);
  if (!scale) return;
  target = scale->target;
  scaleTo = scale->scaleTo;
  // The blend starts from the scale the target has now, so set any other starting scale before
  // Init.
  if (target) startScale = target->LocalScale();
}

void ScaleTween::InternalUpdate() {
  if (Transform* scaled = target.Get())
    scaled->SetLocalScale(glm::mix(startScale, scaleTo, Coef()));
}

void Rotator::Describe(TypeBuilder<Rotator>& type) {
  type.Named("Framework.Utils.Rotator")
      .Base<Component>()
      .Field("rotationSpeed", &Rotator::rotationSpeed)
      .Field("rotationAxis", &Rotator::rotationAxis);
}

void Rotator::OnUpdate() {
  // A zero axis has no direction, and normalising it would divide by zero.
  if (glm::length(rotationAxis) == 0) return;
  Transform& transform = GetTransform();
  const float degrees = rotationSpeed * Engine::Current().Time().DeltaTime();
  // Multiplying on the right turns about the object's own axis. At 10 degrees a second, a frame of
  // 0.02 s adds 0.2 degrees, whatever the axis's length.
  transform.SetLocalRotation(transform.LocalRotation() *
                             glm::angleAxis(glm::radians(degrees), glm::normalize(rotationAxis)));
}

void ValueWithInertia::Describe(TypeBuilder<ValueWithInertia>& type) {
  type.Named("Framework.Utils.ValueWithInertia")
      .Field("inertia", &ValueWithInertia::inertia)
      .Field("gravity", &ValueWithInertia::gravity)
      .Field("target", &ValueWithInertia::target)
      .Field("val", &ValueWithInertia::val);
}

float ValueWithInertia::GetValueWithInertia(float coef) {
  // Gravity is taken off in full at each call, as coef scales only the inertia. From 0.5, with
  // inertia 0.2, coef 1 and gravity 0.1, val becomes 0.6, and a target of 50 returns 30. The
  // clamped val carries over to the next call.
  val = std::clamp(val + inertia * coef - gravity, 0.0f, 1.0f);
  return val * target;
}

}  // namespace cf
