/*
 * Gives reflection the scene's path and name as two separate text fields.
 */
#include "framework/scene_reference.h"

namespace cf {

void SceneReference::Describe(TypeBuilder<SceneReference>& type) {
  type.Named("Framework.Utils.SceneReference")
      .Field("scenePath", &SceneReference::scenePath)
      .Field("sceneName", &SceneReference::sceneName);
}

}  // namespace cf
