/*
 * Runs the life of scene objects and components: makes, copies and destroys them, sends their
 * callbacks, and loads and unloads scenes. A new component goes to Activate, at once or when the
 * outermost Batch ends; that sends OnCreate and OnEnable and lists it for the frame phases set up
 * in the constructor. Destroy marks and queues, and DestroyNow takes objects apart. The loadOrder
 * list names the scenes a Single load replaces, so the template and kept scenes stay out of it.
 * Callbacks can re-enter this code, so state flags are set before the call.
 */
#include "engine/scene/world.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace cf {

namespace {
// Phase orders within a frame's fixed step: components first, then what physics adds after.
constexpr int kComponentsOrder = 0;

constexpr uint32_t Bit(Callback callback) { return static_cast<uint32_t>(callback); }

// The mask names the callbacks a type does without, so a clear bit means the callback is to be
// sent.
bool HasCallback(const Component& component, Callback callback) {
  return (component.Type().emptyCallbacks & Bit(callback)) == 0;
}
}  // namespace

// Runs `then` at once if the operation has finished; otherwise it waits in the shared state, which
// the queued operation also holds.
void SceneOperation::OnDone(std::function<void(SceneId)> then) {
  if (state->done)
    then(state->scene);
  else
    state->then.push_back(std::move(then));
}

World::World(Engine& owner) : engine(owner) {
  templateScene = CreateScene("(templates)");
  // CreateScene lists the new scene and makes it active. Both are undone, so that searches and
  // Single loads pass the template scene by and new objects do not land in it.
  std::erase(loadOrder, templateScene);
  activeScene = {};
  engine.AddPhase(FramePhase::Loads, kComponentsOrder, [this] { RunPendingOperations(); });
  engine.AddPhase(FramePhase::FirstFrame, kComponentsOrder, [this] { RunFirstFrames(); });
  engine.AddPhase(FramePhase::FixedStep, kComponentsOrder,
                  [this] { Walk(fixedSteps, &Component::OnFixedStep); });
  engine.AddPhase(FramePhase::Update, kComponentsOrder,
                  [this] { Walk(updates, &Component::OnUpdate); });
  engine.AddPhase(FramePhase::LateUpdate, kComponentsOrder,
                  [this] { Walk(lateUpdates, &Component::OnLateUpdate); });
  engine.AddPhase(FramePhase::Destroy, kComponentsOrder, [this] { RunDestroyQueue(); });
  engine.AddShutdown([this] {
    // Quit goes out while every scene still stands. The list is then copied, since UnloadNow edits
    // loadOrder, and the template scene goes last.
    NotifyQuit();
    std::vector<SceneId> all = loadOrder;
    if (keptScene) all.push_back(keptScene);
    all.push_back(templateScene);
    for (SceneId id : all) UnloadNow(id);
  });
  engine.Static<RoutineScheduler>().SetOwnerDescriber([this](ObjectId id) -> std::string {
    Object* object = engine.Objects().Resolve(id);
    if (auto* component = dynamic_cast<Component*>(object)) return component->LogName();
    return object ? object->Name() : std::string("(gone)");
  });
}

World::~World() = default;

// Objects ----------------------------------------------------------------------------------------

Ref<SceneObject> World::NewObject(std::string name, SceneId scene) {
  // The transform is wired up by hand so that it is components[0] and exists before AttachRoot,
  // which walks the transform's children to set the scene.
  const TypeInfo& type = engine.Types().Get<SceneObject>();
  auto& object =
      static_cast<SceneObject&>(engine.Objects().Adopt(std::make_unique<SceneObject>(), type));
  object.SetName(std::move(name));
  const TypeInfo& transformType = engine.Types().Get<Transform>();
  auto& transform =
      static_cast<Transform&>(engine.Objects().Adopt(std::make_unique<Transform>(), transformType));
  transform.owner = Ref<SceneObject>(&object);
  object.transform = Ref<Transform>(&transform);
  object.components.push_back(Ref<Component>(&transform));
  AttachRoot(object, scene);
  return Ref<SceneObject>(&object);
}

Ref<SceneObject> World::CreateObject(std::string name, Ref<Transform> parent) {
  if (!activeScene) activeScene = CreateScene("Untitled");
  Ref<SceneObject> object =
      NewObject(std::move(name), parent ? parent->Owner().Scene() : activeScene);
  // The object was made as a root of the parent's scene, so SetParent takes it off that root list.
  // Without keeping the world pose, its local pose stays at the default, right on the parent.
  if (parent) object->GetTransform().SetParent(parent, false);
  return object;
}

Ref<SceneObject> World::CreateObjectIn(SceneId scene, std::string name) {
  if (!GetScene(scene)) throw std::invalid_argument("no such scene");
  return NewObject(std::move(name), scene);
}

// Throws for a type that is no component or is abstract. Asking for the transform type the object
// already has returns the existing transform, so there is never a second one.
Ref<Component> World::NewComponent(SceneObject& object, const TypeInfo& type) {
  if (!type.IsA(engine.Types().Get<Component>()))
    throw std::invalid_argument(type.FullName() + " is no component");
  if (type.IsA(engine.Types().Get<Transform>())) {
    // A transform of a more special kind (a rectangle for the canvas) takes the plain one's place.
    if (&object.transform->Type() == &type) return object.transform;
  }
  std::unique_ptr<Object> made = type.NewObject();
  if (!made) throw std::invalid_argument(type.FullName() + " cannot be made (it is abstract)");
  auto& component = static_cast<Component&>(engine.Objects().Adopt(std::move(made), type));
  component.owner = Ref<SceneObject>(&object);
  if (type.IsA(engine.Types().Get<Transform>())) {
    // Swap in the special transform, carrying over the pose and the hierarchy.
    auto& replacement = static_cast<Transform&>(component);
    Transform& old = *object.transform;
    replacement.localPosition = old.localPosition;
    replacement.localRotation = old.localRotation;
    replacement.localScale = old.localScale;
    replacement.parent = old.parent;
    // The replacement takes over the children, and std::replace puts it in the old one's slot of
    // the parent's list, so the sibling order is kept. That must come before object.transform
    // changes, as the old reference is what it looks for.
    replacement.children = std::move(old.children);
    old.children.clear();
    if (replacement.parent)
      std::replace(replacement.parent->children.begin(), replacement.parent->children.end(),
                   object.transform, Ref<Transform>(&replacement));
    for (const Ref<Transform>& child : replacement.children)
      child->parent = Ref<Transform>(&replacement);
    object.components.front() = Ref<Component>(&replacement);
    engine.Objects().Remove(old.Id());
    object.transform = Ref<Transform>(&replacement);
    replacement.MarkDirty();
  } else {
    object.components.push_back(Ref<Component>(&component));
  }
  Ref<Component> ref(&component);
  // Inside a batch the callbacks wait, so that fields can be filled in before OnCreate sees them.
  if (batchDepth > 0)
    batched.push_back(ref);
  else
    Activate(component);
  return ref;
}

void World::Destroy(const Ref<Object>& object) {
  if (Object* live = object.Get()) Destroy(*live);
}

// Marks now and removes later: the object stays in memory until the Destroy phase, so callers
// further up the stack can finish with it. An object no longer alive is ignored, and a transform
// by itself is refused.
void World::Destroy(Object& object) {
  if (!object.IsAlive()) return;
  if (dynamic_cast<Transform*>(&object))
    throw std::invalid_argument("a transform goes only with its object");
  // The whole subtree is marked, but only the top object is queued, because DestroyNow works
  // through the children itself.
  std::function<void(SceneObject&)> mark = [&](SceneObject& going) {
    engine.Objects().RequestDestroy(going);
    for (const Ref<Component>& component : going.components)
      if (component) engine.Objects().RequestDestroy(*component);
    for (const Ref<Transform>& child : going.transform->children)
      if (child) mark(child->Owner());
  };
  if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
    mark(*sceneObject);
  } else if (auto* component = dynamic_cast<Component*>(&object)) {
    engine.Objects().RequestDestroy(*component);
    // A single component gets OnDisable here, at the call, while its OnDestroy waits for the
    // queue. For a whole object both come from DestroyNow.
    Deactivate(*component);
  } else {
    engine.Objects().RequestDestroy(object);
  }
  destroyQueue.push_back(object.Id());
}

// Works in passes: children, then OnDisable for the components still enabled, then OnDestroy, then
// unlinking and removal. Every component has thus had its OnDisable before the first OnDestroy of
// the same object. The lists are copied for the loops because callbacks and child removal change
// them.
void World::DestroyNow(SceneObject& object) {
  Ref<SceneObject> self(&object);
  // Children go first, so that a parent's OnDestroy finds them gone, as at a scene's end.
  for (Ref<Transform> child : std::vector<Ref<Transform>>(object.transform->children))
    if (child) DestroyNow(child->Owner());
  for (const Ref<Component>& component : object.components)
    if (component) engine.Objects().RequestDestroy(*component);
  engine.Objects().RequestDestroy(object);
  RoutineScheduler& routines = engine.Static<RoutineScheduler>();
  for (const Ref<Component>& component : std::vector<Ref<Component>>(object.components)) {
    Component* live = component.Get();
    if (!live) continue;
    if (live->enableSent) {
      // Cleared before the callback, so that a nested Deactivate does not send OnDisable twice.
      live->enableSent = false;
      Unlist(*live);
      Guarded(*live, "OnDisable", [&] { live->OnDisable(); });
    }
    routines.StopAll(live->Id());
  }
  for (const Ref<Component>& component : std::vector<Ref<Component>>(object.components)) {
    Component* live = component.Get();
    if (!live || live->destroyed) continue;
    live->destroyed = true;
    // A component whose OnCreate never ran, such as one in a template's prototype, gets no
    // OnDestroy either.
    if (live->created) Guarded(*live, "OnDestroy", [&] { live->OnDestroy(); });
  }
  if (!self) return;  // a callback destroyed it already
  if (Ref<Transform> parent = object.transform->parent)
    std::erase(parent->children, object.transform);
  else
    DetachRoot(object);
  for (const Ref<Component>& component : std::vector<Ref<Component>>(object.components))
    engine.Objects().Remove(component.Id());
  engine.Objects().Remove(object.Id());
}

void World::RunDestroyQueue() {
  // Destruction requested by these callbacks waits for the next frame's end.
  std::vector<ObjectId> going;
  going.swap(destroyQueue);
  for (ObjectId id : going) {
    // Ids are queued rather than pointers, because an earlier entry may have removed this one:
    // with a parent queued before its child, the child is gone when its turn comes.
    Object* object = engine.Objects().Resolve(id);
    if (!object) continue;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
      DestroyNow(*sceneObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
      engine.Static<RoutineScheduler>().StopAll(id);
      if (!component->destroyed) {
        component->destroyed = true;
        if (component->created) Guarded(*component, "OnDestroy", [&] { component->OnDestroy(); });
      }
      // Looked up again, since OnDestroy may have led to the component's removal.
      if (Object* still = engine.Objects().Resolve(id)) {
        auto* left = static_cast<Component*>(still);
        if (SceneObject* owner = left->owner.Get())
          std::erase(owner->components, Ref<Component>(left));
        engine.Objects().Remove(id);
      }
    } else {
      engine.Objects().Remove(id);
    }
  }
}

Ref<SceneObject> World::Instantiate(const SceneObject& original, Ref<Transform> parent) {
  return Copy(original, parent, {});
}

Ref<SceneObject> World::InstantiateIn(SceneId scene, const SceneObject& original) {
  if (!GetScene(scene)) throw std::invalid_argument("no such scene");
  return Copy(original, nullptr, scene);
}

// Works in two steps within one batch: first the hierarchy is built and each original is matched
// to its twin, then fields are copied with references remapped. Fields have to wait until every
// twin exists, as they may refer to objects later in the tree. The new scene is the parent's, else
// `into`, else the active one, made if there is none.
Ref<SceneObject> World::Copy(const SceneObject& original, Ref<Transform> parent, SceneId into) {
  std::unordered_map<uint64_t, ObjectId> copies;  // by the original's generation
  std::vector<std::pair<const Component*, Component*>> pairs;
  Ref<SceneObject> root;
  {
    Batch batch(*this);
    std::function<Ref<SceneObject>(const SceneObject&, Ref<Transform>)> copy =
        [&](const SceneObject& from, Ref<Transform> under) {
          const SceneId scene = under         ? under->Owner().Scene()
                                : into        ? into
                                : activeScene ? activeScene
                                              : CreateScene("Untitled");
          if (!activeScene) activeScene = scene;
          Ref<SceneObject> made = NewObject(from.Name(), scene);
          made->activeSelf = from.activeSelf;
          made->layer = from.layer;
          made->tag = from.tag;
          made->hidden = from.hidden;
          if (under) made->GetTransform().SetParent(under, false);
          // Objects and components share this map, which is keyed by generation alone, so it
          // depends on no two originals having the same generation.
          copies[from.Id().generation] = made->Id();
          for (const Ref<Component>& component : from.components) {
            if (!component) continue;
            // A plain transform is already there from NewObject and is reused. A special kind goes
            // through AddComponent, which swaps it in.
            Ref<Component> twin = component.Get() == from.transform.Get() &&
                                          &component->Type() == &made->transform->Type()
                                      ? Ref<Component>(made->transform)
                                      : made->AddComponent(component->Type());
            copies[component.Id().generation] = twin.Id();
            pairs.emplace_back(component.Get(), twin.Get());
          }
          for (const Ref<Transform>& child : from.transform->children)
            if (child) copy(child->Owner(), made->transform);
          return made;
        };
    root = copy(original, parent);

    struct Remapper final : CopyContext {
      std::unordered_map<uint64_t, ObjectId>* copies;
      // Ids inside the copied tree turn into their twins' and others pass through: a field naming
      // the original's Chimney names the copy's, while one naming a camera elsewhere keeps that
      // camera.
      ObjectId Remap(ObjectId id) override {
        auto found = copies->find(id.generation);
        return found == copies->end() ? id : found->second;
      }
    } remapper;
    remapper.copies = &copies;
    for (auto [from, to] : pairs) {
      const TypeInfo& type = from->Type();
      void* target = type.FromObject(*to);
      void* source = type.FromObject(*const_cast<Component*>(from));
      // Inherited fields are visited as well, so both pointers are moved to the part of the object
      // that declares the field before it is accessed.
      type.ForEachField([&](const TypeInfo& declaredBy, const FieldInfo& field) {
        field.type->Copy(field.In(type.Upcast(target, declaredBy)),
                         field.In(type.Upcast(source, declaredBy)), remapper);
      });
    }
    for (const Ref<Transform>& made : root->GetComponentsInChildren<Transform>(true))
      made->MarkDirty();
  }
  // The batch has closed by now, so unless an outer batch is open, the copy's OnCreate and
  // OnEnable have run before the caller gets it.
  return root;
}

void World::DontDestroyOnLoad(SceneObject& object) {
  if (object.transform->parent) {
    engine.Logger().Warning(
        fmt::format("only root objects can be kept across scene loads: {}", object.Path()));
    return;
  }
  // Detaching comes first because DetachRoot finds the root list through object.scene, which
  // AttachRoot overwrites.
  DetachRoot(object);
  AttachRoot(object, KeptScene());
}

World::Batch::Batch(World& owner) : world(owner) { ++world.batchDepth; }

World::Batch::~Batch() {
  // Batches nest; only the outermost one sends the callbacks.
  if (--world.batchDepth > 0) return;
  std::vector<Ref<Component>> made;
  // Swapped out so that the loop owns its list. The depth is zero by now, so components made by
  // these callbacks are activated at once.
  made.swap(world.batched);
  std::erase_if(made, [](const Ref<Component>& component) { return !component; });  // gone since
  // The stable sort keeps creation order among equals: components made with orders 10, -5, 10 run
  // as -5, first 10, second 10.
  std::stable_sort(made.begin(), made.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    return a->Type().ExecutionOrder() < b->Type().ExecutionOrder();
  });
  for (const Ref<Component>& component : made)
    if (Component* live = component.Get()) world.Activate(*live);
}

// Callbacks --------------------------------------------------------------------------------------

template <class F>
void World::Guarded(Component& component, const char* name, F&& call) {
  // A throwing callback is logged under its component and goes no further, so the remaining
  // components still get theirs.
  try {
    call();
  } catch (const std::exception& error) {
    engine.Logger().Error(fmt::format("{} failed: {}", name, error.what()), component.LogName());
  } catch (...) {
    engine.Logger().Error(fmt::format("{} failed", name), component.LogName());
  }
}

void World::Invoke(Component& component, void (Component::*callback)(), const char* name) {
  Guarded(component, name, [&] { (component.*callback)(); });
}

// Brings a component as far as its state allows: OnCreate once, then OnEnable if it is enabled,
// then a place in the queue for OnFirstFrame. Repeated calls do no harm, as each step has its own
// flag. Components in the template scene or on inactive objects stop at the first check.
void World::Activate(Component& component) {
  SceneObject& object = *component.owner;
  if (object.scene == templateScene || !component.IsAlive() || !object.IsActiveInHierarchy())
    return;
  if (batchDepth > 0 && !component.created) {
    // An object switched on during a batch: its creation still waits for the batch's end.
    const Ref<Component> self(&component);
    if (std::find(batched.begin(), batched.end(), self) == batched.end()) batched.push_back(self);
    return;
  }
  Ref<Component> self(&component);
  if (!component.created) {
    // OnCreate runs even for a disabled component. It may disable or destroy the component or
    // switch off its object, which is why the state is tested again before OnEnable.
    component.created = true;
    Invoke(component, &Component::OnCreate, "OnCreate");
    if (!self) return;
  }
  if (component.enabled && !component.enableSent && component.IsAlive() &&
      object.IsActiveInHierarchy()) {
    component.enableSent = true;
    // Listed before the callback, so that an OnEnable that disables its own component finds the
    // entry in place to be unlisted.
    List(component);
    Invoke(component, &Component::OnEnable, "OnEnable");
    if (!self) return;
    if (!component.started) {
      // Set on queueing, not on running, so switching off and on within a frame does not queue it
      // twice. RunFirstFrames clears it if the component is inactive when its turn comes.
      component.started = true;
      firstFrames.push_back(self);
    }
  }
}

void World::Deactivate(Component& component) {
  // Acts only after an OnEnable was sent, so the two callbacks come in pairs.
  if (!component.enableSent) return;
  component.enableSent = false;
  Unlist(component);
  Invoke(component, &Component::OnDisable, "OnDisable");
}

void World::OnHierarchyActiveChanged(SceneObject& object) {
  // The object itself counts whatever its own flag, since that flag just changed.
  SetHierarchyActive(object, object.IsActiveInHierarchy(), true);
}

void World::SetHierarchyActive(SceneObject& at, bool active, bool changed) {
  // A child with its own flag off stays inactive whatever its parent does.
  if (!changed && !at.activeSelf) return;
  // Walked by index, without copies, so that pooled objects switch on and off without
  // allocating; callbacks may add components and children, which are then visited too.
  RoutineScheduler& routines = engine.Static<RoutineScheduler>();
  for (size_t i = 0; i < at.components.size(); ++i) {
    Component* live = at.components[i].Get();
    if (!live) continue;
    if (active) {
      Activate(*live);
    } else {
      Deactivate(*live);
      // An inactive object's routines are stopped here. Disabling a single component goes through
      // Deactivate, which does not stop them.
      routines.StopAll(live->Id());
    }
  }
  const Ref<Transform> transform = at.transform;
  // The size is read anew each round, and the transform reference is tested again because a
  // callback may have removed it.
  for (size_t i = 0; transform && i < transform->children.size(); ++i)
    if (Transform* child = transform->children[i].Get())
      SetHierarchyActive(child->Owner(), active, false);
}

// Enters the component in each per-frame list whose callback its type has. The entry notes the
// current listEpoch, and Walk discards it once the component's own number has moved on.
void World::List(Component& component) {
  const int order = component.Type().ExecutionOrder();
  for (CallbackList* list : {&updates, &lateUpdates, &fixedSteps}) {
    if (!HasCallback(component, list->callback)) continue;
    Listed entry{order, nextSequence++, Ref<Component>(&component), component.listEpoch};
    // Inserting during a walk would shift the entries under its index and could call one twice.
    // The newcomer waits in `pending` and gets its first call in the next walk.
    if (list->walking) {
      list->pending.push_back(entry);
      continue;
    }
    // Sorted by order, then by sequence. An entry (0, 5) joining (0, 2), (0, 4), (10, 1) goes just
    // before (10, 1), so newcomers follow older ones of the same order.
    auto at = std::upper_bound(
        list->entries.begin(), list->entries.end(), entry, [](const Listed& a, const Listed& b) {
          return std::pair(a.order, a.sequence) < std::pair(b.order, b.sequence);
        });
    list->entries.insert(at, entry);
  }
}

void World::Walk(CallbackList& list, void (Component::*callback)()) {
  list.walking = true;
  size_t stale = 0;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    Listed& entry = list.entries[i];
    Component* component = entry.component.Get();
    // Tested on each walk, so a component that was destroyed or relisted, or whose type's mask has
    // changed since, drops out here.
    if (!component || component->listEpoch != entry.epoch || !component->IsAlive() ||
        !HasCallback(*component, list.callback)) {
      ++stale;
      // Only emptied for now, since erasing would move the entries still to be visited; they are
      // swept out together after the loop.
      entry.component.Reset();
      continue;
    }
    Invoke(*component, callback, "update");
  }
  list.walking = false;
  if (stale > 0) std::erase_if(list.entries, [](const Listed& entry) { return !entry.component; });
  if (!list.pending.empty()) {
    std::vector<Listed> pending;
    // Merged in after the sweep, each at its sorted place, so the list is ordered again before the
    // next walk.
    pending.swap(list.pending);
    for (Listed& entry : pending) {
      auto at = std::upper_bound(
          list.entries.begin(), list.entries.end(), entry, [](const Listed& a, const Listed& b) {
            return std::pair(a.order, a.sequence) < std::pair(b.order, b.sequence);
          });
      list.entries.insert(at, entry);
    }
  }
}

void World::RunFirstFrames() {
  // Components made by first-frame callbacks get theirs in the same pass, before any update.
  // The two lists keep their storage from frame to frame.
  std::vector<Ref<Component>>& due = firstFramesDue;
  // Callbacks push to firstFrames while `due` is worked off, so rounds repeat until nothing new
  // appears. Execution order holds within a round: a newcomer with a lower order still runs after
  // the round that made it.
  while (!firstFrames.empty()) {
    due.assign(firstFrames.begin(), firstFrames.end());
    firstFrames.clear();
    // In execution order, and in the order they were made within one: sorted on both keys,
    // since a stable sort takes a buffer of its own each time.
    std::vector<FirstFrameKey>& keys = firstFrameKeys;
    keys.clear();
    // A reference that has gone gets order 0 just to fill its key; it is skipped below. Orders 5,
    // 0, 5 give the index sequence 1, 0, 2.
    for (uint32_t index = 0; index < due.size(); ++index)
      keys.push_back({due[index] ? due[index]->Type().ExecutionOrder() : 0, index});
    std::sort(keys.begin(), keys.end(), [](const FirstFrameKey& a, const FirstFrameKey& b) {
      return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    for (const FirstFrameKey& key : keys) {
      Component* live = due[key.index].Get();
      if (!live || !live->IsAlive()) continue;
      if (!live->IsActiveAndEnabled()) {
        live->started = false;  // it starts when next enabled
        continue;
      }
      Invoke(*live, &Component::OnFirstFrame, "OnFirstFrame");
    }
  }
}

// A repeated value is ignored, and the event is raised after the components have been told.
void World::SetFocus(bool hasFocus) {
  if (focused == hasFocus) return;
  focused = hasFocus;
  for (const Ref<Component>& component : ActiveComponentsForApplication()) {
    Component* live = component.Get();
    if (live && live->IsActiveAndEnabled() && HasCallback(*live, Callback::Focus))
      Guarded(*live, "OnFocus", [&] { live->OnFocus(hasFocus); });
  }
  focusChanged.Raise(hasFocus);
}

// Unlike SetFocus, this does not compare with an earlier state: each call reaches the components.
void World::SetPaused(bool paused) {
  for (const Ref<Component>& component : ActiveComponentsForApplication()) {
    Component* live = component.Get();
    if (live && live->IsActiveAndEnabled() && HasCallback(*live, Callback::Pause))
      Guarded(*live, "OnPause", [&] { live->OnPause(paused); });
  }
}

void World::NotifyQuit() {
  if (quitting) return;
  // Set before the callbacks, so an OnQuit that asks to quit again does not start a second round.
  quitting = true;
  for (const Ref<Component>& component : ActiveComponentsForApplication()) {
    Component* live = component.Get();
    if (live && live->IsActiveAndEnabled() && HasCallback(*live, Callback::Quit))
      Guarded(*live, "OnQuit", [&] { live->OnQuit(); });
  }
}

std::vector<Ref<Component>> World::ActiveComponentsForApplication() const {
  // Hidden helper objects (the executor among them) hear the application too.
  std::vector<Ref<Component>> found;
  // Gathers references up front, so callbacks may change the scenes while the caller loops. In
  // exchange, callers must check that each component is still there and active.
  for (SceneId id : SearchOrder())
    if (const Scene* scene = GetScene(id))
      for (const Ref<SceneObject>& root : scene->roots)
        if (root) Collect(*root, false, found);
  return found;
}

// Searches ---------------------------------------------------------------------------------------

std::vector<SceneId> World::SearchOrder() const {
  // Loaded scenes in load order, then the kept one. The template scene is in neither, so
  // prototypes are not found.
  std::vector<SceneId> order = loadOrder;
  if (keptScene) order.push_back(keptScene);
  return order;
}

// For "Rig/Camera", each active root named Rig is searched in turn, and an inactive match does not
// end the search. A bare name is tried against the roots of all scenes first, so a root wins over
// a nested object of the same name.
Ref<SceneObject> World::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (SceneId id : SearchOrder()) {
    const Scene* scene = GetScene(id);
    if (!scene) continue;
    for (const Ref<SceneObject>& root : scene->roots) {
      if (!root || !root->IsActiveInHierarchy()) continue;
      if (slash == std::string_view::npos) {
        if (root->Name() == path) return root;
        continue;
      }
      if (root->Name() != rootName) continue;
      if (Ref<Transform> found = root->GetTransform().Find(path.substr(slash + 1)))
        if (found->Owner().IsActiveInHierarchy()) return Ref<SceneObject>(&found->Owner());
    }
  }
  if (slash == std::string_view::npos) {
    // A bare name may name an object at any depth.
    for (const Ref<Transform>& transform : FindObjectsOfType<Transform>())
      if (transform->Owner().Name() == path) return Ref<SceneObject>(&transform->Owner());
  }
  return nullptr;
}

// Scenes -----------------------------------------------------------------------------------------

SceneId World::CreateScene(std::string name) {
  auto scene = std::make_unique<Scene>();
  scene->id = SceneId{nextSceneId++};
  scene->name = std::move(name);
  // The position in load order at creation: 0 for the first scene, 2 when two are already loaded.
  scene->buildIndex = static_cast<int>(loadOrder.size());
  scene->isLoaded = true;
  const SceneId id = scene->id;
  scenes.emplace(id.value, std::move(scene));
  loadOrder.push_back(id);
  if (!activeScene) activeScene = id;
  return id;
}

Scene* World::GetScene(SceneId id) {
  auto found = scenes.find(id.value);
  return found == scenes.end() ? nullptr : found->second.get();
}

const Scene* World::GetScene(SceneId id) const {
  auto found = scenes.find(id.value);
  return found == scenes.end() ? nullptr : found->second.get();
}

// Unknown ids and the kept and template scenes are silently refused, since parentless objects are
// created in the active scene.
void World::SetActiveScene(SceneId id) {
  if (GetScene(id) && id != keptScene && id != templateScene) activeScene = id;
}

size_t World::SceneCount() const { return loadOrder.size(); }

SceneId World::SceneAt(size_t index) const {
  return index < loadOrder.size() ? loadOrder[index] : SceneId{};
}

SceneId World::SceneByName(std::string_view name) const {
  for (SceneId id : loadOrder)
    if (GetScene(id)->name == name) return id;
  return {};
}

// Made on first use. It is taken off loadOrder so that a Single load leaves it standing, and the
// active scene is restored in case CreateScene chose the new one.
SceneId World::KeptScene() {
  if (!keptScene) {
    const SceneId active = activeScene;
    keptScene = CreateScene("DontDestroyOnLoad");
    std::erase(loadOrder, keptScene);
    GetScene(keptScene)->buildIndex = -1;
    activeScene = active;
  }
  return keptScene;
}

// Does not take the object off its old list. The caller detaches it first, or clears that list
// afterwards as MergeScenes does, or the object would be a root twice.
void World::AttachRoot(SceneObject& object, SceneId scene) {
  Scene* target = GetScene(scene);
  if (!target) throw std::invalid_argument("no such scene");
  SetSceneRecursive(object, scene);
  target->roots.push_back(Ref<SceneObject>(&object));
}

void World::DetachRoot(SceneObject& object) {
  if (Scene* scene = GetScene(object.scene)) std::erase(scene->roots, Ref<SceneObject>(&object));
}

void World::SetSceneRecursive(SceneObject& object, SceneId scene) {
  object.scene = scene;
  for (const Ref<Transform>& child : object.transform->children)
    if (child) SetSceneRecursive(child->Owner(), scene);
}

// These hooks run only around the first scene load, so they have to be added before it.
void World::AddLoadHook(LoadHook when, std::function<void()> hook) {
  (when == LoadHook::BeforeFirstScene ? hooksBefore : hooksAfter).push_back(std::move(hook));
}

// Shared by both kinds of load. Throws if there is no scene source or the source fails; in the
// latter case the partly filled scene is unloaded before the error goes on.
SceneId World::FillScene(const std::string& name, LoadSceneMode mode) {
  if (!sceneSource) throw std::logic_error("no scene source is set; cannot load " + name);
  const bool first = !firstSceneLoaded;
  // Set before the hooks run, so a hook that loads a scene itself does not set them off again.
  firstSceneLoaded = true;
  if (first)
    for (auto& hook : hooksBefore) hook();
  // The old scenes go before the new one is read, whether or not reading succeeds. The list is
  // copied because UnloadNow erases from it.
  if (mode == LoadSceneMode::Single)
    for (SceneId id : std::vector<SceneId>(loadOrder)) UnloadNow(id);
  const SceneId id = CreateScene(name);
  try {
    // Holds back creation callbacks until the source has made all objects and read their fields.
    // They run as the batch closes, which is before sceneLoaded is raised.
    Batch batch(*this);
    sceneSource(*this, id, name);
  } catch (...) {
    UnloadNow(id);
    throw;
  }
  // An Additive load leaves the active scene alone unless there is none.
  if (mode == LoadSceneMode::Single || !GetScene(activeScene)) activeScene = id;
  sceneLoaded.Raise(id, mode);
  if (first)
    for (auto& hook : hooksAfter) hook();
  return id;
}

// Loads within the call and lets errors reach the caller, while LoadSceneAsync waits for the Loads
// phase and only logs them.
SceneId World::LoadScene(const std::string& name, LoadSceneMode mode) {
  return FillScene(name, mode);
}

SceneOperation World::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  SceneOperation operation;
  pendingOperations.push_back([this, name, mode, state = operation.state] {
    try {
      state->scene = FillScene(name, mode);
    } catch (const std::exception& error) {
      engine.Logger().Error(fmt::format("cannot load scene {}: {}", name, error.what()));
    }
    // Set before the callbacks and also after a failed load, whose scene id was never assigned. An
    // OnDone added by one of these callbacks then runs directly instead of growing the list being
    // looped over.
    state->done = true;
    for (auto& then : state->then) then(state->scene);
    state->then.clear();
  });
  return operation;
}

SceneOperation World::UnloadSceneAsync(SceneId scene) {
  SceneOperation operation;
  pendingOperations.push_back([this, scene, state = operation.state] {
    UnloadNow(scene);
    state->done = true;
    // Unloading has no scene to report, so the callbacks get the empty id.
    for (auto& then : state->then) then({});
    state->then.clear();
  });
  return operation;
}

void World::RunPendingOperations() {
  std::vector<std::function<void()>> due;
  // Swapped out first, so an operation queued by one of these waits for the next Loads phase and
  // cannot disturb the loop.
  due.swap(pendingOperations);
  for (auto& operation : due) operation();
}

// An unknown id is ignored, so unloading twice raises the event once. The roots are copied because
// DestroyNow detaches each one from the scene's list.
void World::UnloadNow(SceneId id) {
  Scene* scene = GetScene(id);
  if (!scene) return;
  for (Ref<SceneObject> root : std::vector<Ref<SceneObject>>(scene->roots))
    if (root) DestroyNow(*root);
  RemoveScene(id);
  // Raised after removal, so listeners can use the id for comparison but GetScene no longer finds
  // it.
  sceneUnloaded.Raise(id);
}

// Drops the bookkeeping only; the caller has destroyed or moved the objects. If the active scene
// goes, the earliest one still loaded takes over, or none.
void World::RemoveScene(SceneId id) {
  std::erase(loadOrder, id);
  scenes.erase(id.value);
  if (keptScene == id) keptScene = {};
  if (activeScene == id) activeScene = loadOrder.empty() ? SceneId{} : loadOrder.front();
}

// Moves the roots behind those of `into` without destroying anything, so no component callbacks
// are sent and sceneUnloaded is not raised for `from`.
void World::MergeScenes(SceneId from, SceneId into) {
  Scene* source = GetScene(from);
  if (!source || !GetScene(into) || from == into) return;
  for (Ref<SceneObject> root : std::vector<Ref<SceneObject>>(source->roots))
    if (root) AttachRoot(*root, into);
  source->roots.clear();
  RemoveScene(from);
}

}  // namespace cf
