/*
 * Fills marked reference fields of scene components from one container per engine, working through
 * reflection. Each scene load makes two passes over all loaded scenes: the first binds exposed
 * components and the second injects, so a component can depend on one that the walk reaches later.
 * Binding stores an instance with the list of its type's marked fields; injection goes through
 * that list, resolves each declared type and redirects the reference. IOCBehaviour does the same
 * for a single component.
 */
#include "startup/injection.h"

#include <stdexcept>

namespace cf {

namespace {

struct InjectionState {
  Ref<IOCContainer> container;
  Event<IOCContainer&> setupContainer;
  bool fed = false;  ///< The scene-load pass is subscribed.
};

InjectionState& State() { return Engine::Current().Static<InjectionState>(); }

/// Points every reference it copies at one object: how a marked field is set without knowing
/// its C++ type.
struct RedirectTo final : CopyContext {
  ObjectId target;
  ObjectId Remap(ObjectId) override { return target; }
};

/// The type that a `Ref<X>` field holds, or null for any other kind of field.
const TypeInfo* ReferencedType(const TypeInfo& owner, const FieldInfo& field) {
  const TypeInfo* type = nullptr;
  try {
    type = field.type->Reflected();
  } catch (const std::logic_error&) {
    throw std::logic_error(owner.FullName() + "." + field.name +
                           " refers to a type that is not registered; register it in the "
                           "RegisterTypes of its library");
  }
  return type && type->GetKind() == TypeInfo::Kind::Object ? type : nullptr;
}

/// Every component of every loaded scene, in scene, root and hierarchy order; components on
/// inactive objects are left out, disabled ones included.
template <class Visit>
void WalkLoadedScenes(World& world, bool skipInactiveRoots, Visit&& visit) {
  for (size_t index = 0; index < world.SceneCount(); ++index) {
    const Scene* scene = world.GetScene(world.SceneAt(index));
    if (!scene) continue;
    // Works on a copy of the root list, so that a visit that adds or removes roots cannot
    // invalidate the loop.
    for (Ref<SceneObject> root : std::vector<Ref<SceneObject>>(scene->roots)) {
      if (!root || (skipInactiveRoots && !root->IsActiveSelf())) continue;
      for (const Ref<Component>& component : root->GetComponentsInChildren<Component>())
        if (Component* live = component.Get(); live && !dynamic_cast<Transform*>(live))
          visit(*live);
    }
  }
}

}  // namespace

// Container --------------------------------------------------------------------------------------

void IOCContainer::Describe(TypeBuilder<IOCContainer>& type) {
  type.Named("Drune.IOCContainer").Base<Object>();
}

// Checks the marked fields at bind time: one that is no object reference throws here, which is why
// Inject can dereference ReferencedType without a test. Inherited fields are recorded with the
// base that declares them.
IOCContainer::TypeDesc IOCContainer::TypeDesc::Create(const TypeInfo& type, Ref<Object> instance) {
  TypeDesc desc;
  desc.instance = std::move(instance);
  type.ForEachField([&](const TypeInfo& declaredBy, const FieldInfo& field) {
    if (!field.Marker<Dependency>()) return;
    if (!ReferencedType(type, field))
      throw std::logic_error(type.FullName() + "." + field.name +
                             " is marked Dependency but is no reference to an object");
    desc.fields.emplace_back(&declaredBy, &field);
  });
  return desc;
}

// A null instance passes the check and gives an entry that holds just the field list. The new
// entry is complete before the map is touched, so an exception leaves the earlier one in place.
void IOCContainer::Bind(const TypeInfo& type, Ref<Object> instance) {
  if (Object* live = instance.Get(); live && !live->Type().IsA(type))
    throw std::invalid_argument(live->Type().FullName() + " cannot be bound as " + type.FullName());
  entries.insert_or_assign(&type, TypeDesc::Create(type, std::move(instance)));
}

void IOCContainer::UnBind(const TypeInfo& type) { entries.erase(&type); }

// Looks up the exact type, with no search through bases or derived types. A missing entry is
// logged; an entry without a live instance gives null silently.
Ref<Object> IOCContainer::Resolve(const TypeInfo& type) {
  auto found = entries.find(&type);
  if (found == entries.end()) {
    Engine::Current().Logger().Warning("type not found " + type.FullName());
    return nullptr;
  }
  // A destroyed instance, or one whose destruction is pending, resolves to none.
  Object* instance = found->second.instance.Get();
  return instance && instance->IsAlive() ? Ref<Object>(instance) : nullptr;
}

// Looks one base up and no further. With C derived from B, B from A and A from Component, all
// three exposed, a C is bound under C and B but not under A.
void IOCContainer::AutoBind(const TypeInfo& type, Ref<Object> instance) {
  if (type.HasMarker<IOCExpose>()) Bind(type, instance);
  const TypeInfo* base = type.Base();
  if (base && base != &Types().Get<Component>() && base->HasMarker<IOCExpose>())
    Bind(*base, instance);
  for (const TypeInfo* implemented : type.Interfaces())
    if (implemented->HasMarker<IOCExpose>()) Bind(*implemented, instance);
}

void IOCContainer::Inject(const TypeInfo& type, Object& target) {
  // The entry also serves as the stored field list, and an existing one is kept so that its
  // instance stays bound. One made here has no instance, so a later Resolve of this type returns
  // null without a warning.
  if (!entries.contains(&type)) Bind(type, nullptr);
  // Resolving may log; copy the list, since a listener could bind and so rebuild the entry.
  const std::vector<std::pair<const TypeInfo*, const FieldInfo*>> fields = entries.at(&type).fields;
  void* self = type.FromObject(target);
  for (const auto& [declaredBy, field] : fields) {
    RedirectTo redirect;
    redirect.target = Resolve(*ReferencedType(*declaredBy, *field)).Id();
    // The field's position counts from the type that declares it, and a base part may lie at
    // another address than the whole object, hence the Upcast.
    void* slot = field->In(type.Upcast(self, *declaredBy));
    // Source and destination are the same slot: the field is copied onto itself and Remap swaps
    // the object id on the way.
    field->type->Copy(slot, slot, redirect);
  }
}

// Injectable components --------------------------------------------------------------------------

void IOCBehaviour::Describe(TypeBuilder<IOCBehaviour>& type) {
  type.Named("Drune.IOCBehaviour").Base<Component>();
}

void IOCBehaviour::OnCreate() { Framework::IOC::ComponentExtensions::AutoBind(*this); }

void IOCBehaviour::OnFirstFrame() {
  Framework::IOC::ComponentExtensions::Inject(*this);
  DOInit();
}

void IOCBehaviour::OnDestroy() {
  Framework::IOC::ComponentExtensions::UnBind(*this);
  DoDestroy();
}

// Operations on the engine's container ----------------------------------------------------------

Ref<IOCContainer> Framework::IOC::ComponentExtensions::IocContainer() { return State().container; }

void Framework::IOC::ComponentExtensions::SetIOCContainer(Ref<IOCContainer> container) {
  State().container = container;
}

Event<IOCContainer&>& Bootstrapper::setupContainerEvent() { return State().setupContainer; }

void Framework::IOC::ComponentExtensions::AutoBind(Component& component) {
  AutoBind(component, component.Type());
}

void Framework::IOC::ComponentExtensions::AutoBind(Component& component, const TypeInfo& type) {
  if (Ref<IOCContainer> container = IocContainer())
    container->AutoBind(type, Ref<Object>(component));
}

void Framework::IOC::ComponentExtensions::Inject(Object& target) { Inject(target, target.Type()); }

void Framework::IOC::ComponentExtensions::Inject(Object& target, const TypeInfo& type) {
  if (Ref<IOCContainer> container = IocContainer()) container->Inject(type, target);
}

// Removes the entry of the runtime type alone. Entries that AutoBind made under a base or an
// interface stay, and Resolve gives null for them once the component is no longer alive.
void Framework::IOC::ComponentExtensions::UnBind(Component& component) {
  if (Ref<IOCContainer> container = IocContainer()) container->UnBind(component.Type());
}

void Framework::IOC::ComponentExtensions::InjectInstantiated(SceneObject& object) {
  Ref<IOCContainer> container = IocContainer();
  if (!container) return;
  for (const Ref<Component>& component : object.GetComponentsInChildren<Component>())
    if (Component* live = component.Get(); live && !dynamic_cast<Transform*>(live))
      container->Inject(live->Type(), *live);
}

Ref<SceneObject> Framework::IOC::ComponentExtensions::Instantiate(const SceneObject& original,
                                                                  Ref<Transform> parent) {
  Ref<SceneObject> copy = World::Current().Instantiate(original, std::move(parent));
  InjectInstantiated(*copy);
  return copy;
}

// Both arguments are ignored: a load goes over all loaded scenes, so that components from earlier
// loads also receive instances that the new scene brings.
void Bootstrapper::OnSceneLoaded(SceneId, LoadSceneMode) {
  Engine& engine = Engine::Current();
  InjectionState& state = State();
  if (!state.container) {
    auto& made = static_cast<IOCContainer&>(engine.Objects().Adopt(
        std::make_unique<IOCContainer>(), engine.Types().Get<IOCContainer>()));
    made.SetName("IOCContainer");
    // Bound under its own type, so a Dependency field of type Ref<IOCContainer> receives the
    // container itself.
    made.Bind<IOCContainer>(Ref<Object>(made));
    // Stored before the event is raised, so that listeners can already reach it through
    // IocContainer. What they bind is there for the injection below, unless a scene component
    // bound under the same type replaces it.
    state.container = Ref<IOCContainer>(made);
    if (state.setupContainer.HasSubscribers()) state.setupContainer.Raise(made);
  }
  Ref<IOCContainer> container = state.container;
  World& world = World::Of(engine);
  WalkLoadedScenes(world, true, [&](Component& component) {
    container->AutoBind(component.Type(), Ref<Object>(component));
  });
  WalkLoadedScenes(world, false,
                   [&](Component& component) { container->Inject(component.Type(), component); });
}

void Bootstrapper::FeedDependencies(World& world) {
  InjectionState& state = State();
  // A second subscription would run both passes twice per load.
  if (state.fed) return;
  state.fed = true;
  world.sceneLoaded.Add(
      &state, [](SceneId scene, LoadSceneMode mode) { Bootstrapper::OnSceneLoaded(scene, mode); });
}

}  // namespace cf
