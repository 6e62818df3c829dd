#pragma once

// Three ways for an object to exist once in the running game: a scene component
// (EngineSingleton), a settings asset (AssetSingleton) and a plain object
// (Tools::Class::Singleton). Each keeps its one instance in a slot of the current engine, so a new
// engine starts with none.

#include <memory>
#include <mutex>
#include <string>

#include "engine/assets/asset.h"
#include "engine/core/engine.h"
#include "engine/scene/world.h"

namespace cf {

namespace detail {
/// Whether singletons may still be read: false once the engine or the application began to quit.
/// Logs nothing.
bool SingletonsAvailable(Engine* engine);
/// The instance in a scene of kept objects (build index -1)?
bool LiesInKeptScene(const Component& component);
/// Moves a found instance's object into the kept scene, as DontDestroyOnLoad would.
void KeepAcrossLoads(SceneObject& object);

template <class T>
struct EngineSingletonSlot {
  Ref<T> instance;
  std::recursive_mutex lock;  ///< Recursive: creating the instance may read it again.
  bool applicationIsQuitting = false;
};

template <class T>
struct AssetSingletonSlot {
  Ref<T> instance;
};

template <class T>
struct ClassSingletonSlot {
  std::unique_ptr<T> instance;
};
}  // namespace detail

/// A scene component that exists once: found in the loaded scenes, or made on an object named
/// "~" and T's full name, and kept across scene loads. From the start of shutdown on, and once the
/// kept instance has been destroyed, `Instance()` logs a warning and returns null, so callers must
/// accept null there. T derives from EngineSingleton<T> and describes itself with
/// `.Base<Component>()`; a T that overrides OnDestroy calls `EngineSingleton<T>::OnDestroy()`.
template <class T>
class EngineSingleton : public Component {
 public:
  /// The one T, or null during shutdown. Main thread.
  static Ref<T> Instance();

 protected:
  void OnDestroy() override;

 private:
  static detail::EngineSingletonSlot<T>& Slot() {
    return Engine::Current().Static<detail::EngineSingletonSlot<T>>();
  }
};

/// A settings asset that exists once. On first read it is looked up as the resource named after
/// T's simple name, then as any loaded asset of type T, then under "DruneData/", and made empty
/// with its defaults when none exists; `OnInit()` runs each time it is looked up.
template <class T>
class AssetSingleton : public Asset {
 public:
  static Ref<T> Instance();
  /// Runs the look-up now.
  static void CreateCurrentInstance() { (void)Instance(); }
  /// Writes the asset back to the project; the game never does.
  void SaveAssets() {}

 protected:
  /// Called once the asset was found or made.
  virtual void OnInit() = 0;
  static void SetInstance(Ref<T> asset) { Slot().instance = asset; }

 private:
  static detail::AssetSingletonSlot<T>& Slot() {
    return Engine::Current().Static<detail::AssetSingletonSlot<T>>();
  }
  static Ref<T> Fetch();
};

namespace Tools::Class {
/// A plain object made by default construction on first read and kept for the engine's life.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    auto& slot = Engine::Current().Static<detail::ClassSingletonSlot<T>>();
    if (!slot.instance) slot.instance = std::make_unique<T>();
    return *slot.instance;
  }
};
}  // namespace Tools::Class

// ---------------------------------------------------------------------------------------------

template <class T>
Ref<T> EngineSingleton<T>::Instance() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  const std::string& name = engine->Types().Get<T>().FullName();
  if (!detail::SingletonsAvailable(engine) || Slot().applicationIsQuitting) {
    engine->Logger().Warning("[EngineSingleton] Instance '" + name +
                             "' already destroyed on application quit. Won't create again - "
                             "returning null.");
    return nullptr;
  }
  detail::EngineSingletonSlot<T>& slot = Slot();
  std::lock_guard hold(slot.lock);
  if (slot.instance && slot.instance->IsAlive()) return slot.instance;

  World& world = World::Of(*engine);
  std::vector<Ref<T>> found = world.FindObjectsOfType<T>();
  slot.instance = found.empty() ? nullptr : found.front();
  if (found.size() > 1) {
    engine->Logger().Error(
        "[EngineSingleton] Something went really wrong  - there should never be more than 1 "
        "singleton! Reopenning the scene might fix it.");
    return slot.instance;
  }
  if (!slot.instance) {
    Ref<SceneObject> object = world.CreateObject("~" + name);
    {
      World::Batch batch(world);  // the slot is set before the new component's own callbacks
      slot.instance = object->AddComponent<T>();
      world.DontDestroyOnLoad(*object);
    }
    engine->Logger().Info("[EngineSingleton] An instance of " + name + " is needed, so '" +
                          object->Name() + "' was created and kept across scene loads.");
  } else {
    detail::KeepAcrossLoads(slot.instance->Owner());
    engine->Logger().Info("[EngineSingleton] Using instance already created: " +
                          slot.instance->Owner().Name());
  }
  return slot.instance;
}

template <class T>
void EngineSingleton<T>::OnDestroy() {
  if (!detail::SingletonsAvailable(Engine::TryCurrent())) return;  // every read fails from now on
  detail::EngineSingletonSlot<T>& slot = Slot();
  if (detail::LiesInKeptScene(*this)) slot.applicationIsQuitting = true;
  slot.instance = nullptr;  // also when another instance was registered
}

template <class T>
Ref<T> AssetSingleton<T>::Instance() {
  detail::AssetSingletonSlot<T>& slot = Slot();
  if (!slot.instance) slot.instance = Fetch();
  return slot.instance;
}

template <class T>
Ref<T> AssetSingleton<T>::Fetch() {
  Engine& engine = Engine::Current();
  Assets& assets = engine.Static<Assets>();
  const std::string name(engine.Types().Get<T>().SimpleName());
  Ref<T> found = Resources::Load<T>(name);
  if (!found) {
    std::vector<Ref<T>> loaded = assets.Loaded<T>();
    if (!loaded.empty()) found = loaded.front();
  }
  if (!found) found = Resources::Load<T>("DruneData/" + name);
  if (!found) {
    found = assets.Create<T>();
    found->SaveAssets();
  }
  static_cast<AssetSingleton<T>&>(*found).OnInit();  // T may keep its override private
  return found;
}

}  // namespace cf
