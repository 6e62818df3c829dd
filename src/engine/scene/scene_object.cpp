/*
 * Implements switching components and objects on and off, and the walk up the hierarchy that
 * decides whether an object is active. Flags live here, but the callbacks they cause are sent by
 * World, which is told when a component's flag or an object's effective state changes. Routines
 * are started and stopped under the component's id.
 */
#include "engine/scene/scene_object.h"

#include <fmt/format.h>

#include "engine/scene/world.h"

namespace cf {

void Component::Describe(TypeBuilder<Component>& type) {
  type.Named("Engine.Component").Base<Object>().Field("enabled", &Component::enabled);
}

SceneObject& Component::Owner() const { return *owner; }

Transform& Component::GetTransform() const { return owner->GetTransform(); }

// Creation and enabling still depend on the object: World::Activate returns early when the object
// is inactive, and the flag then takes effect once the object is switched on.
void Component::SetEnabled(bool enable) {
  if (enabled == enable) return;
  enabled = enable;
  World& world = World::Current();
  if (enable)
    world.Activate(*this);
  else
    world.Deactivate(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled && IsAlive() && owner && owner->IsActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Current().Static<RoutineScheduler>().Start(Id(), std::move(routine));
}

void Component::StopAllRoutines() { Engine::Current().Static<RoutineScheduler>().StopAll(Id()); }

std::string Component::LogName() const {
  const std::string path = owner ? owner->Path() : std::string("(no object)");
  return fmt::format("{} ({})", path, Type().FullName());
}

void SceneObject::Describe(TypeBuilder<SceneObject>& type) {
  type.Named("Engine.SceneObject").Base<Object>().Method("SetActive", &SceneObject::SetActive);
}

Transform& SceneObject::GetTransform() const { return *transform; }

bool SceneObject::IsActiveInHierarchy() const {
  for (const SceneObject* at = this; at;) {
    if (!at->activeSelf) return false;
    const Ref<Transform>& parent = at->transform->Parent();
    at = parent ? &parent->Owner() : nullptr;
  }
  return true;
}

// World hears of it only if the effective state moved. Under an inactive parent the result is
// false before and after, so just the flag is stored.
void SceneObject::SetActive(bool active) {
  if (activeSelf == active) return;
  const bool before = IsActiveInHierarchy();
  activeSelf = active;
  if (before != IsActiveInHierarchy()) World::Current().OnHierarchyActiveChanged(*this);
}

std::string SceneObject::Path() const {
  std::string path = Name();
  for (Ref<Transform> at = transform ? transform->Parent() : nullptr; at; at = at->Parent())
    path = at->Owner().Name() + "/" + path;
  return path;
}

Ref<Component> SceneObject::AddComponent(const TypeInfo& type) {
  return World::Current().NewComponent(*this, type);
}

}  // namespace cf
