#pragma once

// Scene components find their collaborators through one container per engine. A class marked
// IOCExpose is bound under that class; a field marked Dependency receives the instance bound
// under the field's exact declared type. Every scene load binds and then injects the components
// of all loaded scenes again.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"
#include "engine/scene/world.h"

namespace cf {

/// Marker on a class (`type.Mark(IOCExpose{})`) or interface under which its objects are bound.
/// Inherited.
struct IOCExpose {};
/// Marker on a `Ref<X>` field (`.Field("camManager", &Volcano::camManager, Dependency{})`) that
/// is injected with the instance bound under X. Inherited.
struct Dependency {};

/// Holds one instance per exposed type; the last binder of a type wins. It constructs nothing
/// and has no scopes. Main thread only.
class IOCContainer final : public Object {
 public:
  static void Describe(TypeBuilder<IOCContainer>& type);

  /// One entry: the bound instance (possibly none) and the marked fields of the type.
  struct TypeDesc {
    Ref<Object> instance;
    std::vector<std::pair<const TypeInfo*, const FieldInfo*>> fields;  ///< Declaring type, field.
    static TypeDesc Create(const TypeInfo& type, Ref<Object> instance);
  };

  /// The entry of `type` becomes a fresh one holding `instance`, replacing any earlier one.
  /// Throws std::invalid_argument when `instance` is not a `type`.
  void Bind(const TypeInfo& type, Ref<Object> instance);
  template <class T>
  void Bind(Ref<Object> instance) {
    Bind(Types().Get<T>(), std::move(instance));
  }
  /// Removes the entry of `type`, whatever instance it holds.
  void UnBind(const TypeInfo& type);
  /// The live instance bound under exactly `type`; null for an entry without a live instance,
  /// and null with the warning "type not found <name>" when `type` has no entry.
  Ref<Object> Resolve(const TypeInfo& type);
  template <class T>
  Ref<T> Resolve() {
    return Resolve(Types().Get<T>()).template As<T>();
  }
  /// Binds `instance` under `type` if exposed, under its direct base (when not Component) if
  /// exposed, and under each exposed interface in listed order.
  void AutoBind(const TypeInfo& type, Ref<Object> instance);
  /// Sets every marked field of `target`, seen as a `type`, to the instance its declared type
  /// resolves to. A type without an entry gets one without instance first.
  void Inject(const TypeInfo& type, Object& target);
  template <class T>
  void Inject(T& target) {
    Inject(Types().Get<T>(), target);
  }

  bool HasEntry(const TypeInfo& type) const { return entries.contains(&type); }

 private:
  static TypeRegistry& Types() { return Engine::Current().Types(); }
  std::unordered_map<const TypeInfo*, TypeDesc> entries;
};

/// Base of injectable scene components: bound under its exposed types when created (once the
/// container exists), injected at its first frame and then `DOInit`, unbound when destroyed and
/// then `DoDestroy`. A subclass that overrides OnCreate, OnFirstFrame or OnDestroy calls the base
/// first.
class IOCBehaviour : public Component {
 public:
  static void Describe(TypeBuilder<IOCBehaviour>& type);

 protected:
  /// Set-up; the marked fields are injected by then.
  virtual void DOInit() = 0;
  /// Teardown, after the component left the container.
  virtual void DoDestroy() = 0;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
};

/// The container of the current engine and the operations that use it; each is a no-op until
/// the first scene load made the container.
namespace Framework::IOC::ComponentExtensions {
/// Null until the first scene-loaded notification.
Ref<IOCContainer> IocContainer();
void SetIOCContainer(Ref<IOCContainer> container);

/// Binds under the component's runtime type (or `type`).
void AutoBind(Component& component);
void AutoBind(Component& component, const TypeInfo& type);
/// Injects by the component's runtime type (or `type`).
void Inject(Object& target);
void Inject(Object& target, const TypeInfo& type);
/// Removes the entry of the component's runtime type.
void UnBind(Component& component);
/// Injects a data asset as a T.
template <class T>
void InjectToAsset(T& asset) {
  if (Ref<IOCContainer> container = IocContainer()) container->Inject<T>(asset);
}

/// Injects every component of `object` and its active descendants by runtime type.
void InjectInstantiated(SceneObject& object);
/// Copies `original` (under `parent` when given), then injects the copy's components.
Ref<SceneObject> Instantiate(const SceneObject& original, Ref<Transform> parent = nullptr);
/// Copies the object of `original`, injects it, and returns the copy's matching component.
template <class T>
Ref<T> Instantiate(const T& original, Ref<Transform> parent = nullptr) {
  const SceneObject& from = original.Owner();
  Ref<SceneObject> copy = Instantiate(from, std::move(parent));
  const auto& components = from.Components();
  for (size_t i = 0; i < components.size() && i < copy->Components().size(); ++i)
    if (components[i].Get() == &original) return copy->Components()[i].template As<T>();
  return nullptr;
}

}  // namespace Framework::IOC::ComponentExtensions

/// Makes the container and runs the scene-load pass.
namespace Bootstrapper {
/// Raised once, with the new container.
Event<IOCContainer&>& setupContainerEvent();
/// The scene-load pass: makes the container on the first load, then binds and injects the
/// components of every loaded scene.
void OnSceneLoaded(SceneId scene, LoadSceneMode mode);
/// Subscribes the scene-load pass; run before the first scene loads.
void FeedDependencies(World& world);
}  // namespace Bootstrapper

}  // namespace cf
