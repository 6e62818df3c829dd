#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/promise.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace cf {

/// The root component of a scene that is loaded additively and placed by code. When the scene
/// it roots has been loaded by LoadSceneAsync, it receives InitScene.
class ASceneController : public Component {
 public:
  static void Describe(TypeBuilder<ASceneController>& type);

  /// Called once the loaded scene's first root stands at its position (and was merged).
  virtual void InitScene() = 0;

  /// Loads `sceneName` beside the loaded scenes at the start of the next frame, moves its first
  /// root to `position` and, when `mergeScene`, moves its objects into the scene that was active
  /// at this call; then calls InitScene of the first root's ASceneController, if it has one.
  /// Resolves with the first root's transform (null for a scene without objects); rejects when
  /// the scene cannot be loaded. Main thread.
  static Promise<Ref<Transform>> LoadSceneAsync(const std::string& sceneName, glm::vec3 position,
                                                bool mergeScene);
  /// As above, at the origin.
  static Promise<Ref<Transform>> LoadSceneAsync(const std::string& sceneName, bool mergeScene);
};

}  // namespace cf
