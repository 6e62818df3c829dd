/*
 * Drives a car by its state. In FORWARD, OnUpdate moves it; a crossroad trigger switches it to
 * TURNING and hands the transform to tweens, whose end gives it back to OnUpdate. Burning sets
 * STOPPED, which no code here leaves.
 */
#include "game/props/car.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/tween_manager.h"
#include "engine/core/math.h"
#include "engine/scene/scene_object.h"
#include "game/props/cross_road.h"

namespace cf::game::Props {

namespace {
TweenManager& Tweens() { return Engine::Current().Static<TweenManager>(); }
}  // namespace

void Car::Describe(TypeBuilder<Car>& type) {
  type.Named("Props.Car")
      .Base<Component>()
      .Field("triggerForwarder", &Car::triggerForwarder)
      .Field("speed", &Car::speed)
      .Field("state", &Car::state)
      .Field("tr", &Car::tr)
      .Field("destructible", &Car::destructible);
}

void Car::OnAuthor() {
  if (!tr) tr = GetTransform();
  if (!triggerForwarder) triggerForwarder = Owner().GetComponentInChildren<TriggerForwarder>(true);
  if (!destructible) destructible = Owner().GetComponentInChildren<Destructible>(true);
}

void Car::OnCreate() {
  if (!tr) tr = GetTransform();
  if (triggerForwarder) triggerForwarder->triggerEnterEvent.Add(this, &Car::OnTriggerEntered);
}

void Car::OnFirstFrame() {
  if (destructible) destructible->stateChangedEvent.Add(this, &Car::OnDestructibleChanged);
}

void Car::OnUpdate() {
  if (state != STATE::FORWARD) return;
  // Scaled by frame time: at speed 5, a frame of 0.02 seconds moves the car 0.1 units.
  tr->Translate(tr->Forward() * (speed * Engine::Current().Time().DeltaTime()));
}

void Car::OnTriggerEntered(TriggerForwarder&, Collider& other) {
  // A second trigger met during a turn is ignored, so two sets of tweens do not fight over one
  // transform.
  if (state != STATE::FORWARD) return;
  const Ref<CrossRoad> crossRoad = other.Owner().GetComponent<CrossRoad>();
  if (!crossRoad) return;
  state = STATE::TURNING;
  const Ref<Transform> transform = tr;
  const Ref<Car> self(this);
  // A car heading (0, 0, 1) passes (0, 0, -1), which rules out the way leading back where it came
  // from.
  const glm::vec3 back = -transform->Forward();
  const Ref<Transform> way = crossRoad->GetRandomWay(back);
  // Used when no other way exists: the car then turns round on the spot, with no position tween.
  glm::quat heading = glm::quatLookAtLH(back, kUp);
  if (way) {
    heading = way->Rotation();
    Tweens().To<glm::vec3>(
        transform.Id(), [transform] { return transform->Position(); },
        [transform](glm::vec3 at) { transform->SetPosition(at); }, way->Position(), kTurnSeconds);
  }
  // The rotation tween carries the completion because it runs in both cases, while the move needs
  // a way. Both last kTurnSeconds, so they end together.
  Tweens()
      .To<glm::quat>(
          transform.Id(), [transform] { return transform->Rotation(); },
          [transform](glm::quat at) { transform->SetRotation(at); }, heading, kTurnSeconds)
      .OnComplete([self] {
        // The state is tested again so that a car that burned during its turn does not drive off.
        if (self && self->state == STATE::TURNING) self->state = STATE::FORWARD;
      });
}

void Car::OnDestructibleChanged(Destructible&, Destructible::DESTRUCTIBLE_STATE newState) {
  if (newState != Destructible::DESTRUCTIBLE_STATE::BURNED) return;
  state = STATE::STOPPED;
  // Both turn tweens are registered under this transform's id, so one call halts the car in
  // mid-turn.
  Tweens().KillAll(tr.Id());
}

void Car::OnDestroy() {
  if (triggerForwarder) triggerForwarder->triggerEnterEvent.Remove(this, &Car::OnTriggerEntered);
  if (destructible) destructible->stateChangedEvent.Remove(this, &Car::OnDestructibleChanged);
}

}  // namespace cf::game::Props
