/*
 * Turns the object's mesh and materials into draw items. Bounds and draws both start from the same
 * lookup through the mesh filter, so without a filter or a mesh the box shrinks to the object's
 * position and nothing is drawn.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/scene/scene_object.h"

namespace cf {

void MeshFilter::Describe(TypeBuilder<MeshFilter>& type) {
  type.Named("Engine.MeshFilter").Base<Component>().Field("mesh", &MeshFilter::mesh);
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
  type.Named("Engine.MeshRenderer").Base<Renderer>();
}

const Mesh* MeshRenderer::DrawnMesh() const {
  if (!filter) filter = GetComponent<MeshFilter>();
  const MeshFilter* found = filter.Get();
  return found ? found->GetMesh().Get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
  const Mesh* mesh = DrawnMesh();
  if (!mesh) return {GetTransform().Position(), glm::vec3(0)};
  return TransformBounds(mesh->GetBounds(), GetTransform().LocalToWorld());
}

void MeshRenderer::GatherDraws(const Camera&, std::vector<DrawItem>& into) {
  const Mesh* mesh = DrawnMesh();
  if (!mesh) return;
  const glm::mat4& world = GetTransform().LocalToWorld();
  // Sub-meshes and materials pair up by index and the shorter list decides: 3 sub-meshes with 2
  // materials draw only sub-meshes 0 and 1.
  const size_t count = std::min(mesh->SubMeshCount(), materials.size());
  for (size_t i = 0; i < count; ++i) {
    const Material* material = materials[i].Get();
    if (!material || mesh->Triangles(i).empty()) continue;
    DrawItem& item = into.emplace_back();
    item.mesh = mesh;
    item.subMesh = i;
    item.world = world;
    FillItem(item, *material);
  }
}

}  // namespace cf
