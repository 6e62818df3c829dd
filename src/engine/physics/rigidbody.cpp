/*
 * Holds the script-facing side of a rigid body: setters store settings and requests in fields,
 * which PhysicsWorld, a friend, can read. Changes to mass, kind, drag, gravity use or constraints
 * go through Rebuild, while velocities, forces, moves and sleep requests just wait in their
 * fields. Enabling and disabling the component adds it to and removes it from the current engine's
 * world.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

namespace cf {

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
  type.Named("Engine.Rigidbody")
      .Base<Component>()
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Method("WakeUp", &Rigidbody::WakeUp)
      .Method("Sleep", &Rigidbody::Sleep);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(Engine::Current()).AddBody(*this); }

void Rigidbody::OnDisable() { PhysicsWorld::Of(Engine::Current()).RemoveBody(*this); }

void Rigidbody::Rebuild() {
  // The slot starts at -1, and while it is negative a setter only stores its value, without
  // notifying the world.
  if (physicsSlot >= 0) PhysicsWorld::Of(Engine::Current()).BodyChanged(*this);
}

void Rigidbody::SetMass(float kilograms) {
  // The floor keeps the mass above 0, so 0 or a negative argument becomes 1e-7.
  mass = std::max(kilograms, 1e-7f);
  Rebuild();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  Rebuild();
}

void Rigidbody::SetUseGravity(bool use) {
  if (useGravity == use) return;
  useGravity = use;
  Rebuild();
}

void Rigidbody::SetDrag(float value) {
  drag = std::max(value, 0.0f);
  Rebuild();
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag = std::max(value, 0.0f);
  Rebuild();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  if (constraints == value) return;
  constraints = value;
  Rebuild();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Only the position bits survive the mask. With FreezePositionY | FreezeRotationX (4 | 16 = 20),
  // position is 4: freezing gives 4 | 112 = 116, and freeing gives 4, which also drops the
  // single-axis rotation flag.
  const auto position = constraints & RigidbodyConstraints::FreezePosition;
  SetConstraints(freeze ? position | RigidbodyConstraints::FreezeRotation : position);
}

void Rigidbody::SetVelocity(glm::vec3 value) {
  velocity = value;
  // The flag marks the value as set by a caller, even when it equals the old one.
  velocitySet = true;
}

void Rigidbody::SetAngularVelocity(glm::vec3 degreesPerSecond) {
  angularVelocity = degreesPerSecond;
  angularVelocitySet = true;
}

void Rigidbody::AddForce(glm::vec3 amount, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      force += amount;
      break;
    case ForceMode::Acceleration:
      // Scaled by the mass at the time of the call: 3 m/s² on a 2 kg body adds 6 N, and a later
      // SetMass does not rescale what is already gathered.
      force += amount * mass;
      break;
    case ForceMode::Impulse:
      impulse += amount;
      break;
    case ForceMode::VelocityChange:
      impulse += amount * mass;
      break;
  }
}

void Rigidbody::AddTorque(glm::vec3 amount, ForceMode mode) {
  // Acceleration and velocity change are taken as for a body of unit inertia per kilogram.
  switch (mode) {
    case ForceMode::Force:
      torque += amount;
      break;
    case ForceMode::Acceleration:
      torque += amount * mass;
      break;
    case ForceMode::Impulse:
      angularImpulse += amount;
      break;
    case ForceMode::VelocityChange:
      angularImpulse += amount * mass;
      break;
  }
}

void Rigidbody::AddExplosionForce(float amount, glm::vec3 position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  // Distance and falloff are also measured from the lowered origin, so a large modifier can carry
  // the body out of the radius.
  const glm::vec3 origin = position - glm::vec3(0, upwardsModifier, 0);
  const glm::vec3 offset = Position() - origin;
  const float distance = glm::length(offset);
  if (radius > 0 && distance >= radius) return;
  // With amount 100, radius 10 and distance 4 the falloff is 0.6, a push of 60. The return above
  // keeps it from going negative.
  const float falloff = radius > 0 ? 1 - distance / radius : 1;
  // A body at the origin has no direction to normalize, so it is pushed straight up instead of
  // dividing by zero.
  const glm::vec3 direction = distance > 1e-6f ? offset / distance : glm::vec3(0, 1, 0);
  AddForce(direction * (amount * falloff), mode);
}

void Rigidbody::MovePosition(glm::vec3 position) { movePosition = position; }

void Rigidbody::MoveRotation(glm::quat rotation) { moveRotation = glm::normalize(rotation); }

glm::vec3 Rigidbody::Position() const { return GetTransform().Position(); }

glm::quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }

// Sets only the request, so IsSleeping does not change here; of several calls to WakeUp and Sleep,
// the last one stands.
void Rigidbody::WakeUp() { sleepRequest = false; }

void Rigidbody::Sleep() { sleepRequest = true; }

}  // namespace cf
