#include "framework/poolable_object.h"

#include "framework/objects_pool.h"

namespace cf {

void PoolableObject::Describe(TypeBuilder<PoolableObject>& type) {
  type.Named("Framework.Utils.PoolableObject")
      .Base<Component>()
      .Field("autoRespawn", &PoolableObject::autoRespawn);
}

void PoolableObject::SetState(PoolObjectState value) {
  if (value == state) return;
  state = value;
  if (stateChangedEvent.HasSubscribers()) stateChangedEvent.Raise(*this);
  switch (state) {  // as the subscribers left it
    case PoolObjectState::CAN_RESPAWN:
      if (ObjectsPool* owner = pool.Get())
        owner->Recycle(*this);
      else
        SetState(PoolObjectState::AVAILABLE);
      break;
    case PoolObjectState::IN_USE:
      SetActive(true);
      break;
    case PoolObjectState::AVAILABLE:
      SetActive(false);
      break;
  }
}

void PoolableObject::SetActive(bool active) {
  SceneObject* object = OwnerRef().Get();
  if (!object || !object->IsAlive()) {
    if (active) Engine::Current().Logger().Warning("object destroyed", LogName());
    return;
  }
  object->SetActive(active);
}

void PoolableObject::OnDisable() {
  if (autoRespawn && state == PoolObjectState::IN_USE) SetState(PoolObjectState::CAN_RESPAWN);
}

void PoolableObject::OnDestroy() {
  if (ObjectsPool* owner = pool.Get()) owner->Remove(*this);
}

void TimedPoolableObject::Describe(TypeBuilder<TimedPoolableObject>& type) {
  type.Named("Framework.Utils.TimedPoolableObject")
      .Base<PoolableObject>()
      .Field("maxLifetime", &TimedPoolableObject::maxLifetime);
}

void TimedPoolableObject::OnEnable() {
  // A deadline read each frame rather than a routine, so that a hand-out allocates nothing.
  releaseAt = Engine::Current().Time().Time() + maxLifetime;
  releasePending = true;
}

void TimedPoolableObject::OnUpdate() {
  if (!releasePending || Engine::Current().Time().Time() < releaseAt) return;
  releasePending = false;
  SetState(PoolObjectState::CAN_RESPAWN);
  if (SceneObject* object = OwnerRef().Get()) object->SetActive(false);
}

void TimedPoolableObject::OnDisable() {
  releasePending = false;
  PoolableObject::OnDisable();
}

}  // namespace cf
