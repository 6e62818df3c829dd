#pragma once

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace cf {

/// Gives a set of cameras one orthographic size, and the quads that they show a scale that
/// covers their view's height.
class OrthoCamManager final : public Component {
 public:
  static void Describe(TypeBuilder<OrthoCamManager>& type);

  /// Sizes every camera of `cams` and scales every quad of `quads` to twice the size.
  void UpdateCams();
  /// Authoring: forgets the gathered cameras and quads.
  void ClearSerializedCams();

  float orthoSize = 20;
  std::vector<Ref<Camera>> cams;         ///< The cameras below it, gathered when authored.
  std::vector<Ref<MeshRenderer>> quads;  ///< The unit quads below it, gathered when authored.

 protected:
  void OnAuthor() override;
  void OnCreate() override { UpdateCams(); }
};

}  // namespace cf
