#pragma once

#include <mutex>
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/world.h"

namespace cf {

namespace detail {
template <class T>
struct FrameworkSingletonSlot {
  Ref<T> instance;
  std::recursive_mutex lock;  ///< Recursive: making the instance may read it again.
};
}  // namespace detail

/// The game framework's scene component that exists once: the first active T in the loaded
/// scenes, or one made on an object named "(singleton) " and T's full name and kept across scene
/// loads. One placed in a scene by hand dies with its scene, and the next read finds or makes
/// another. Nothing is made once shutdown began: a read then logs a warning and returns null.
/// T derives from Framework::Utils::Singleton<T> and describes itself with `.Base<Component>()`.
namespace Framework::Utils {
template <class T>
class Singleton : public Component {
 public:
  /// The one T. Main thread.
  static Ref<T> Instance() { return CreateInstance(); }

  /// The find-or-make step of Instance; a component may call it when created to become the one.
  static Ref<T> CreateInstance();
};
}  // namespace Framework::Utils

template <class T>
Ref<T> Framework::Utils::Singleton<T>::CreateInstance() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  const std::string& name = engine->Types().Get<T>().FullName();
  if (engine->IsQuitting() || World::Of(*engine).IsQuitting()) {
    engine->Logger().Warning("[Singleton] " + name +
                             " is not made during shutdown; returning null.");
    return nullptr;
  }
  auto& slot = engine->Static<detail::FrameworkSingletonSlot<T>>();
  std::lock_guard hold(slot.lock);
  if (slot.instance && slot.instance->IsAlive()) return slot.instance;
  World& world = World::Of(*engine);
  slot.instance = world.FindObjectOfType<T>();
  if (!slot.instance) {
    Ref<SceneObject> object = world.CreateObject("(singleton) " + name);
    World::Batch batch(world);  // the slot is set before the new component's own callbacks
    slot.instance = object->AddComponent<T>();
    world.DontDestroyOnLoad(*object);
  }
  return slot.instance;
}

}  // namespace cf
