#pragma once

#include <array>
#include <glm/glm.hpp>
#include <span>

#include "engine/core/reflection.h"

namespace cf {

class Collider;
class Rigidbody;
class SceneObject;

/// One point where two colliders touch.
struct ContactPoint {
  glm::vec3 point{0};    ///< World space, midway between the two surfaces.
  glm::vec3 normal{0};   ///< Unit length, from the other collider toward the receiving one.
  float separation = 0;  ///< Metres; negative when the shapes overlap.

  static void Describe(TypeBuilder<ContactPoint>& type);
};

/// A contact between two solid colliders, as one of them receives it: `collider` is the other.
struct Collision {
  static constexpr int kMaxContacts = 4;

  Ref<Collider> collider;    ///< The other collider.
  Ref<Rigidbody> rigidbody;  ///< The other collider's rigid body, or null for a static one.
  Ref<SceneObject> object;   ///< The other collider's object.
  Ref<Collider> self;        ///< The receiving side's own collider.
  /// The receiving side's velocity minus the other's at the contact, in metres a second.
  glm::vec3 relativeVelocity{0};
  std::array<ContactPoint, kMaxContacts> contacts{};
  int contactCount = 0;  ///< Valid entries of `contacts`; 0 on exit.

  std::span<const ContactPoint> Contacts() const {
    return std::span<const ContactPoint>(contacts).first(static_cast<size_t>(contactCount));
  }

  static void Describe(TypeBuilder<Collision>& type);
};

/// Implemented by a component that wants to hear of the contacts of the colliders on its object,
/// or of those moved by its object's rigid body. The physics world gathers contacts during a
/// fixed step and delivers them after it, on the main thread: Enter the first step two colliders
/// touch, Stay every later step, Exit the first step they no longer do (also when one of them
/// goes out of the world while alive). A pair with a trigger in it is told through the Trigger
/// calls instead. Only receivers that are active and enabled hear.
class ContactReceiver {
 public:
  virtual ~ContactReceiver() = default;
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
};

}  // namespace cf
