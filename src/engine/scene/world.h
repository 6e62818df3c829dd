#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/scene/scene_object.h"

namespace cf {

enum class LoadSceneMode { Single, Additive };

/// A loaded scene: its name, build index and root objects in order.
struct Scene {
  SceneId id;
  std::string name;
  int buildIndex = 0;  ///< -1 for the scene of kept objects.
  bool isLoaded = false;
  std::vector<Ref<SceneObject>> roots;
};

/// An asynchronous scene load or unload. Done at the start of a later frame.
class SceneOperation {
 public:
  bool IsDone() const { return state && state->done; }
  /// The scene loaded (none for unloads and failed loads).
  SceneId Scene() const { return state ? state->scene : SceneId{}; }
  /// Calls `then` when done (at once when already done).
  void OnDone(std::function<void(SceneId)> then);

 private:
  friend class World;
  struct State {
    bool done = false;
    SceneId scene;
    std::vector<std::function<void(SceneId)>> then;
  };
  std::shared_ptr<State> state = std::make_shared<State>();
};

/// When a run-on-load hook runs.
enum class LoadHook { BeforeFirstScene, AfterFirstScene };

/// The scenes and scene objects of one engine, and the callbacks of their components: creation,
/// enabling, first frame, fixed step, update, late update, disabling and deferred destruction, in
/// execution order. Reached as `World::Of(engine)` or `World::Current()`.
class World {
 public:
  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Of(Engine& engine) { return engine.Static<World>(); }
  static World& Current() { return Of(Engine::Current()); }

  // Objects ------------------------------------------------------------------------------------

  /// A new active object at the root of the active scene, or under `parent`.
  Ref<SceneObject> CreateObject(std::string name, Ref<Transform> parent = nullptr);
  /// A new object at the root of `scene`.
  Ref<SceneObject> CreateObjectIn(SceneId scene, std::string name);
  /// Destroys an object (with its descendants) or a component at the end of the frame.
  void Destroy(Object& object);
  void Destroy(const Ref<Object>& object);
  /// Destroys now; for unloading and shutdown. Callbacks still run.
  void DestroyNow(SceneObject& object);
  /// A copy of `original` and its descendants, under `parent` or at the root of the active scene.
  /// References between the copied objects point into the copy.
  Ref<SceneObject> Instantiate(const SceneObject& original, Ref<Transform> parent = nullptr);
  /// A copy of `original` and its descendants at the root of `scene`.
  Ref<SceneObject> InstantiateIn(SceneId scene, const SceneObject& original);
  /// Moves a root object into the scene of kept objects.
  void DontDestroyOnLoad(SceneObject& object);

  /// Holds back creation callbacks of the objects and components made while it lives; when it
  /// ends, they run in execution order (lowest first, then in order of creation).
  class Batch {
   public:
    explicit Batch(World& world);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    World& world;
  };

  /// Runs a component's OnAuthor. Content loaders call it once its fields are read, before its
  /// creation callbacks; what it throws reaches the caller.
  static void Author(Component& component) { component.OnAuthor(); }

  // Searches -----------------------------------------------------------------------------------

  /// Every live T in the loaded scenes and among the kept objects, in scene and hierarchy order.
  template <class T>
  std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) const;
  template <class T>
  Ref<T> FindObjectOfType(bool includeInactive = false) const;
  /// An active object by path ("Root/Child") or, without a slash, by name.
  Ref<SceneObject> Find(std::string_view path) const;

  // Scenes -------------------------------------------------------------------------------------

  SceneId CreateScene(std::string name);
  Scene* GetScene(SceneId id);
  const Scene* GetScene(SceneId id) const;
  SceneId ActiveScene() const { return activeScene; }
  void SetActiveScene(SceneId id);
  /// Loaded scenes, not counting the scene of kept objects, in load order.
  size_t SceneCount() const;
  SceneId SceneAt(size_t index) const;
  SceneId SceneByName(std::string_view name) const;
  SceneId KeptScene();
  /// Objects of templates live here: they never receive callbacks.
  SceneId TemplateScene() const { return templateScene; }

  /// Fills a new scene with the content named `name`; set by the scene loader.
  using SceneSource = std::function<void(World&, SceneId, const std::string& name)>;
  void SetSceneSource(SceneSource source) { sceneSource = std::move(source); }

  /// Loads now. Throws when the source fails; the half-made scene is removed.
  SceneId LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  /// Loads at the start of the next frame.
  SceneOperation LoadSceneAsync(const std::string& name,
                                LoadSceneMode mode = LoadSceneMode::Additive);
  /// Unloads at the start of the next frame.
  SceneOperation UnloadSceneAsync(SceneId scene);
  /// Moves every root of `from` into `into` and removes `from`.
  void MergeScenes(SceneId from, SceneId into);

  /// Raised after a scene's objects are created, before their first frame.
  Event<SceneId, LoadSceneMode> sceneLoaded;
  Event<SceneId> sceneUnloaded;

  void AddLoadHook(LoadHook when, std::function<void()> hook);

  // The application --------------------------------------------------------------------------

  /// Tells every component that has OnFocus, then raises `focusChanged`; nothing when the focus
  /// is already so.
  void SetFocus(bool hasFocus);
  bool HasFocus() const { return focused; }
  /// Raised at every change of focus, after the components heard of it, with whether the
  /// application now has focus: for code that has no component of its own.
  Event<bool> focusChanged;
  void SetPaused(bool paused);
  /// Tells every component that the application quits (OnQuit).
  void NotifyQuit();
  bool IsQuitting() const { return quitting; }

  Engine& GetEngine() const { return engine; }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  struct Listed {
    int order;
    uint64_t sequence;
    Ref<Component> component;
    uint32_t epoch;
  };
  struct CallbackList {
    Callback callback;
    std::vector<Listed> entries;
    std::vector<Listed> pending;  ///< Added while the list is being walked.
    bool walking = false;
  };

  Ref<SceneObject> NewObject(std::string name, SceneId scene);
  Ref<SceneObject> Copy(const SceneObject& original, Ref<Transform> parent, SceneId scene);
  Ref<Component> NewComponent(SceneObject& object, const TypeInfo& type);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void OnHierarchyActiveChanged(SceneObject& object);
  void SetHierarchyActive(SceneObject& at, bool active, bool changed);
  void List(Component& component);
  void Unlist(Component& component) { ++component.listEpoch; }
  void Walk(CallbackList& list, void (Component::*callback)());
  void RunFirstFrames();
  void RunDestroyQueue();
  void RunPendingOperations();
  void AttachRoot(SceneObject& object, SceneId scene);
  void DetachRoot(SceneObject& object);
  void SetSceneRecursive(SceneObject& object, SceneId scene);
  void RemoveScene(SceneId id);
  void UnloadNow(SceneId id);
  SceneId FillScene(const std::string& name, LoadSceneMode mode);
  void Invoke(Component& component, void (Component::*callback)(), const char* name);
  template <class F>
  void Guarded(Component& component, const char* name, F&& call);
  template <class T>
  void Collect(const SceneObject& object, bool includeInactive, std::vector<Ref<T>>& found) const;
  std::vector<SceneId> SearchOrder() const;
  std::vector<Ref<Component>> ActiveComponentsForApplication() const;

  Engine& engine;
  std::unordered_map<int, std::unique_ptr<Scene>> scenes;
  std::vector<SceneId> loadOrder;  ///< Loaded scenes, kept scene excluded.
  SceneId activeScene;
  SceneId keptScene;
  SceneId templateScene;
  int nextSceneId = 1;
  SceneSource sceneSource;

  CallbackList updates{Callback::Update};
  CallbackList lateUpdates{Callback::LateUpdate};
  CallbackList fixedSteps{Callback::FixedStep};
  std::vector<Ref<Component>> firstFrames;
  std::vector<Ref<Component>> firstFramesDue;  ///< Being run by RunFirstFrames.
  struct FirstFrameKey {
    int order;       ///< The type's execution order.
    uint32_t index;  ///< In firstFramesDue.
  };
  std::vector<FirstFrameKey> firstFrameKeys;  ///< The order in which RunFirstFrames runs them.
  std::vector<ObjectId> destroyQueue;
  std::vector<std::function<void()>> pendingOperations;
  int batchDepth = 0;
  std::vector<Ref<Component>> batched;
  uint64_t nextSequence = 0;
  std::vector<std::function<void()>> hooksBefore, hooksAfter;
  bool firstSceneLoaded = false;
  bool focused = true;
  bool quitting = false;
};

template <class T>
void World::Collect(const SceneObject& object, bool includeInactive,
                    std::vector<Ref<T>>& found) const {
  if (!object.IsAlive() || (!includeInactive && !object.IsActiveSelf())) return;
  for (const Ref<Component>& component : object.Components())
    if (T* match = dynamic_cast<T*>(component.Get()); match && match->IsAlive())
      found.emplace_back(match);
  for (const Ref<Transform>& child : object.GetTransform().Children())
    if (child) Collect(child->Owner(), includeInactive, found);
}

template <class T>
std::vector<Ref<T>> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<Ref<T>> found;
  for (SceneId id : SearchOrder())
    if (const Scene* scene = GetScene(id))
      for (const Ref<SceneObject>& root : scene->roots)
        if (root && !root->IsHidden()) Collect(*root, includeInactive, found);
  return found;
}

template <class T>
Ref<T> World::FindObjectOfType(bool includeInactive) const {
  std::vector<Ref<T>> found = FindObjectsOfType<T>(includeInactive);
  return found.empty() ? nullptr : found.front();
}

}  // namespace cf
