#pragma once

// Private to engine/render: drawing one camera's view.

#include <vector>

#include "engine/render/gpu_device.h"
#include "engine/render/renderer.h"

namespace cf {

class Camera;
class Light;
class RenderSystem;

/// Draws what one camera sees into a target: gathers the renderers of its layers inside its
/// view, draws the sun's shadow map, then the opaque queue front to back and the transparent
/// queue back to front. Draws that share a mesh, a material and their overrides go as one
/// instanced draw.
class CameraPass {
 public:
  CameraPass(RenderSystem& system, GpuDevice& device, const Camera& camera);

  /// Clears as the camera asks and draws into `target` (null: the screen).
  void Draw(RenderTexture* target);

 private:
  struct Batch {
    size_t first;  ///< Index of its first item in the sorted list.
    size_t count;
  };
  void Gather();
  /// The first material of this pass that draws like `material`: the same shader, keywords and
  /// queue and the same values apart from the colours each instance brings, so that renderers
  /// of the two share instanced draws.
  const Material* AlikeMaterial(const Material* material);
  void DrawShadows(const Light& light);
  void DrawItems(std::vector<const DrawItem*>& items, bool transparent);
  /// Groups sorted items that can share an instanced draw and uploads their instances.
  std::vector<Batch> MakeBatches(const std::vector<const DrawItem*>& items, bool byMaterial);

  RenderSystem& system;
  GpuDevice& device;
  const Camera& camera;
  glm::mat4 view;
  std::vector<DrawItem> items;
  std::vector<std::pair<const Material*, const Material*>> alike;  ///< Material, first alike.
  ShaderGlobals globals;
  uint64_t stamp = 0;
};

}  // namespace cf
