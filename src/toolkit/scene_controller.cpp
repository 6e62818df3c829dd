/*
 * Loads a scene beside the open ones and gives the caller a promise for its placed root.
 * LoadSceneAsync notes the active scene, starts the additive load and returns; when the load is
 * done, its callback either rejects the promise or has PlaceLoadedScene position the first root,
 * merge the scene if asked and run InitScene. The promise resolves after these steps, so its
 * receiver finds the scene already set up.
 */
#include "toolkit/scene_controller.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace cf {

namespace {

// The caller must have checked that `loaded` names an existing scene, because the result of
// GetScene is used here untested. Other roots than the first keep their positions.
Ref<Transform> PlaceLoadedScene(World& world, SceneId loaded, SceneId into, glm::vec3 position,
                                bool mergeScene) {
  Ref<SceneObject> first;
  for (const Ref<SceneObject>& root : world.GetScene(loaded)->roots)
    if (root) {
      // Holding the object itself means that nothing after the merge needs the loaded scene's list
      // of roots.
      first = root;
      break;
    }
  // Without a root there is no merge and no InitScene either.
  if (!first) return nullptr;
  first->GetTransform().SetPosition(position);
  if (mergeScene) world.MergeScenes(loaded, into);
  if (Ref<ASceneController> controller = first->GetComponent<ASceneController>()) {
    // A std::exception from InitScene is logged and goes no further, so the scene stays placed and
    // the promise still resolves.
    try {
      controller->InitScene();
    } catch (const std::exception& error) {
      world.GetEngine().Logger().Error(fmt::format("InitScene failed: {}", error.what()),
                                       controller->LogName());
    }
  }
  return first->TransformRef();
}

}  // namespace

void ASceneController::Describe(TypeBuilder<ASceneController>& type) {
  type.Named("Drune.Scenes.ASceneController").Base<Component>();
}

Promise<Ref<Transform>> ASceneController::LoadSceneAsync(const std::string& sceneName,
                                                         glm::vec3 position, bool mergeScene) {
  Promise<Ref<Transform>> placed;
  World& world = World::Current();
  // Read before the load starts, because another scene may be active by the time the callback
  // runs.
  const SceneId activeAtCall = world.ActiveScene();
  world.LoadSceneAsync(sceneName, LoadSceneMode::Additive)
      .OnDone(
          [&world, placed, sceneName, activeAtCall, position, mergeScene](SceneId loaded) mutable {
            // A failed load shows itself as an id for which the world has no scene.
            if (!world.GetScene(loaded)) {
              placed.Reject(fmt::format("the scene {} could not be loaded", sceneName));
              return;
            }
            placed.Resolve(PlaceLoadedScene(world, loaded, activeAtCall, position, mergeScene));
          });
  return placed;
}

Promise<Ref<Transform>> ASceneController::LoadSceneAsync(const std::string& sceneName,
                                                         bool mergeScene) {
  return LoadSceneAsync(sceneName, glm::vec3(0), mergeScene);
}

}  // namespace cf
