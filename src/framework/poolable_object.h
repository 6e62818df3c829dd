#pragma once

#include "engine/core/event.h"
#include "engine/scene/world.h"

namespace cf {

class ObjectsPool;

enum class PoolObjectState : int32_t {
  AVAILABLE = 0,    ///< Idle and inactive; may be handed out.
  IN_USE = 1,       ///< Handed out and active.
  CAN_RESPAWN = 2,  ///< Released by its user; the pool turns it back into AVAILABLE at once.
};

/// An item of the object pool. Its state drives its visibility and its return: a user releases
/// it by setting CAN_RESPAWN, or by deactivating it while AutoRespawn is on (the default).
/// Subscribers of stateChangedEvent see CAN_RESPAWN and then AVAILABLE on a release; one that
/// sets another state from inside the event wins. A subclass that overrides OnDisable or
/// OnDestroy calls the base.
class PoolableObject : public Component {
 public:
  static void Describe(TypeBuilder<PoolableObject>& type);

  PoolObjectState State() const { return state; }
  /// Stores the state, raises stateChangedEvent, then acts on the state that holds after the
  /// subscribers: CAN_RESPAWN goes back to the pool, IN_USE activates, AVAILABLE deactivates.
  /// Nothing when the state is already `value`.
  virtual void SetState(PoolObjectState value);
  bool AutoRespawn() const { return autoRespawn; }
  void SetAutoRespawn(bool on) { autoRespawn = on; }
  /// Activates or deactivates the item's object; items that animate when shown override it.
  virtual void SetActive(bool active);

  Event<PoolableObject&> stateChangedEvent;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ObjectsPool;
  PoolObjectState state = PoolObjectState::IN_USE;
  bool autoRespawn = true;
  Ref<ObjectsPool> pool;       ///< The pool that made this copy; none for an item placed by hand.
  Ref<PoolableObject> source;  ///< The template this copy was made from.
};

/// A pool item that releases itself `maxLifetime` seconds of game time after each hand-out (each
/// time it is enabled); disabling it first cancels the release.
class TimedPoolableObject : public PoolableObject {
 public:
  static void Describe(TypeBuilder<TimedPoolableObject>& type);

  float maxLifetime = 10;  ///< Seconds of game time.

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  float releaseAt = 0;  ///< Game time of the pending release.
  bool releasePending = false;
};

}  // namespace cf
