/*
 * Two forwarders turn contact callbacks into events and keep a list of the contacts under way. An
 * enter is raised before it is recorded, and an exit is raised after its record is removed, so a
 * listener reading the list sees the contact in neither case. Disabling empties the list and
 * raises the exits itself; enabling starts from an empty list.
 */
#include "framework/contact_forwarders.h"

#include <algorithm>

namespace cf {

namespace {
constexpr int kBeforeEverything = -1000;
}  // namespace

void TriggerForwarder::Describe(TypeBuilder<TriggerForwarder>& type) {
  type.Named("Framework.Utils.TriggerForwarder")
      .Base<Component>()
      .ExecutionOrder(kBeforeEverything)
      .Field("col", &TriggerForwarder::col)
      .Field("others", &TriggerForwarder::others);
}

void TriggerForwarder::OnCreate() { col = GetComponent<cf::Collider>(); }

void TriggerForwarder::OnEnable() { others.clear(); }

void TriggerForwarder::OnDisable() {
  // Taken out first: a listener that acts on the forwarder from inside an exit finds it empty.
  std::vector<Ref<cf::Collider>> leaving = std::move(others);
  others.clear();
  for (const Ref<cf::Collider>& other : leaving)
    if (cf::Collider* live = other.Get()) triggerExitEvent.Raise(*this, *live);
}

void TriggerForwarder::OnTriggerEnter(cf::Collider& other) {
  if (triggerEnterEvent.HasSubscribers()) triggerEnterEvent.Raise(*this, other);
  others.emplace_back(other);
}

void TriggerForwarder::OnTriggerStay(cf::Collider& other) { triggerStayEvent.Raise(*this, other); }

void TriggerForwarder::OnTriggerExit(cf::Collider& other) {
  // Removes only the first match. The exit is raised below even when no record is found.
  if (auto at = std::find(others.begin(), others.end(), Ref<cf::Collider>(other));
      at != others.end())
    others.erase(at);
  triggerExitEvent.Raise(*this, other);
}

// Sets no execution order, unlike TriggerForwarder.
void ColliderForwarder::Describe(TypeBuilder<ColliderForwarder>& type) {
  type.Named("Framework.Utils.ColliderForwarder")
      .Base<Component>()
      .Field("col", &ColliderForwarder::col)
      .Field("collisions", &ColliderForwarder::collisions);
}

void ColliderForwarder::OnCreate() { col = GetComponent<cf::Collider>(); }

void ColliderForwarder::OnEnable() { collisions.clear(); }

void ColliderForwarder::OnDisable() {
  // Moved out before any event is raised, so a listener that changes `collisions` does not disturb
  // this loop.
  std::vector<Collision> ending = std::move(collisions);
  collisions.clear();
  for (Collision& collision : ending) {
    collision.contactCount = 0;  // as an exit from the physics world has none
    collideExitEvent.Raise(*this, collision);
  }
}

void ColliderForwarder::OnCollisionEnter(const Collision& collision) {
  if (collideEnterEvent.HasSubscribers()) collideEnterEvent.Raise(*this, collision);
  collisions.push_back(collision);
}

void ColliderForwarder::OnCollisionStay(const Collision& collision) {
  collideStayEvent.Raise(*this, collision);
}

// Matching is by collider alone, since the other details of a collision can differ between enter
// and exit. Listeners receive the collision passed in, not the kept record.
void ColliderForwarder::OnCollisionExit(const Collision& collision) {
  // The record kept at the enter, found by the other collider.
  if (auto at =
          std::find_if(collisions.begin(), collisions.end(),
                       [&](const Collision& kept) { return kept.collider == collision.collider; });
      at != collisions.end())
    collisions.erase(at);
  collideExitEvent.Raise(*this, collision);
}

}  // namespace cf
