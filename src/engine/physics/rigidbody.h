#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "engine/scene/component.h"

namespace cf {

/// Axes along which, or about which, a rigid body may not move. Flags: combine with |.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (set & flags) != RigidbodyConstraints::None;
}

/// How AddForce and AddTorque read their amount.
enum class ForceMode {
  Force,           ///< Newtons, applied over the step: mass matters.
  Acceleration,    ///< Metres a second squared, over the step: mass does not matter.
  Impulse,         ///< Newton seconds, at once.
  VelocityChange,  ///< Metres a second, at once.
};

/// Makes its object move under forces, gravity and contacts; the colliders on it and below it
/// (down to another Rigidbody) move with it. A kinematic body is moved by its transform or
/// MovePosition, and pushes dynamic bodies without being pushed. The physics world writes the
/// pose back into the transform after each fixed step; setting the transform teleports the body.
/// The state below is what the last step left, plus what was set since.
class Rigidbody final : public Component {
 public:
  static void Describe(TypeBuilder<Rigidbody>& type);

  float Mass() const { return mass; }
  void SetMass(float kilograms);
  bool IsKinematic() const { return isKinematic; }
  void SetIsKinematic(bool kinematic);
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool use);
  /// Slowing of the motion: the velocity loses about this fraction a second.
  float Drag() const { return drag; }
  void SetDrag(float value);
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);
  RigidbodyConstraints Constraints() const { return constraints; }
  void SetConstraints(RigidbodyConstraints value);
  bool FreezeRotation() const { return HasAny(constraints, RigidbodyConstraints::FreezeRotation); }
  /// Locks or frees rotation about all three axes, keeping the position constraints.
  void SetFreezeRotation(bool freeze);

  /// Metres a second, in world space.
  glm::vec3 Velocity() const { return velocity; }
  void SetVelocity(glm::vec3 value);
  /// Degrees a second about each world axis.
  glm::vec3 AngularVelocity() const { return angularVelocity; }
  void SetAngularVelocity(glm::vec3 degreesPerSecond);

  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  /// Torque about the world axes; in Force mode, newton metres.
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  /// A push away from `position`, fading linearly to nothing at `radius` (0: no fading), with the
  /// push's origin lowered by `upwardsModifier` so that it lifts.
  void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  /// Moves the body to `position` at the next step: a kinematic body sweeps there, pushing what
  /// lies in its way; a dynamic one is placed there.
  void MovePosition(glm::vec3 position);
  void MoveRotation(glm::quat rotation);

  /// The pose of the last step, or the transform's before the first.
  glm::vec3 Position() const;
  glm::quat Rotation() const;

  bool IsSleeping() const { return sleeping; }
  void WakeUp();
  void Sleep();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  /// Asks the world to make the body anew (mass, kind or colliders changed).
  void Rebuild();

  float mass = 1;  ///< Kilograms; more than 0.
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  glm::vec3 velocity{0};
  glm::vec3 angularVelocity{0};
  bool velocitySet = false;  ///< Set since the last step: the world pushes it to the body.
  bool angularVelocitySet = false;
  glm::vec3 force{0};           ///< Newtons, gathered for the next step.
  glm::vec3 torque{0};          ///< Newton metres, gathered for the next step.
  glm::vec3 impulse{0};         ///< Newton seconds, gathered for the next step.
  glm::vec3 angularImpulse{0};  ///< Newton metre seconds, gathered for the next step.
  std::optional<glm::vec3> movePosition;
  std::optional<glm::quat> moveRotation;
  bool sleeping = false;
  std::optional<bool> sleepRequest;  ///< true: sleep; false: wake up.
  int physicsSlot = -1;
};

}  // namespace cf
