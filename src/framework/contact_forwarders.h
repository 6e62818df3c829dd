#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/scene/world.h"

namespace cf {

/// Re-raises the trigger contacts of the collider on its object as events, for listeners
/// elsewhere (a car that watches the gate in front of it). It keeps the colliders inside, in
/// order of entry, and when disabled tells an exit for each, so that no listener keeps a contact
/// that would never end. Runs before the scene's other components.
class TriggerForwarder final : public Component, public ContactReceiver {
 public:
  static void Describe(TypeBuilder<TriggerForwarder>& type);

  /// Raised with the forwarder and the other collider.
  using TriggerDelegate = Event<TriggerForwarder&, cf::Collider&>;

  Ref<cf::Collider> Collider() const { return col; }

  TriggerDelegate triggerEnterEvent;
  TriggerDelegate triggerExitEvent;
  TriggerDelegate triggerStayEvent;  ///< Every physics step a collider stays inside.

  Ref<cf::Collider> col;                  ///< The collider on its own object.
  std::vector<Ref<cf::Collider>> others;  ///< Inside now, in order of entry.

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(cf::Collider& other) override;
  void OnTriggerStay(cf::Collider& other) override;
  void OnTriggerExit(cf::Collider& other) override;
};

/// The same for solid contacts: re-raises the collisions of the collider on its object, keeps
/// the records of those under way, and tells an exit for each when disabled.
class ColliderForwarder final : public Component, public ContactReceiver {
 public:
  static void Describe(TypeBuilder<ColliderForwarder>& type);

  /// Raised with the forwarder and the collision, as the forwarder's side receives it.
  using ColliderDelegate = Event<ColliderForwarder&, const Collision&>;

  Ref<cf::Collider> Collider() const { return col; }

  ColliderDelegate collideEnterEvent;
  ColliderDelegate collideExitEvent;
  ColliderDelegate collideStayEvent;  ///< Every physics step a contact lasts.

  Ref<cf::Collider> col;              ///< The collider on its own object.
  std::vector<Collision> collisions;  ///< Under way now, in order of contact.

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
};

}  // namespace cf
