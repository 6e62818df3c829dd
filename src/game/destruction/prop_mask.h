#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"

namespace cf::game {

/// A slightly larger copy of a prop's mesh on the obstacle layer, which the burn marks see as a
/// mask; its destructible switches it on when its fire starts spreading.
class PropMask final : public Component {
 public:
  static void Describe(TypeBuilder<PropMask>& type);

  Ref<SceneObject> Mask() const { return obstacle; }
  Ref<cf::MeshRenderer> MeshRenderer() const { return meshRenderer; }

  /// Authoring: makes the child "Mask" (scale 1.1, obstacle layer, `maskMat`, no shadows) from
  /// `meshFilter`'s mesh. With a mask already there, or no mask material, it only takes the
  /// mask's renderer; a mask without one is logged with the scene's name and thrown again.
  void GenerateObstacle();

  Ref<Material> maskMat;
  Ref<SceneObject> obstacle;
  Ref<MeshFilter> meshFilter;  ///< The prop's mesh.
  Ref<cf::MeshRenderer> meshRenderer;
};

}  // namespace cf::game
