#pragma once

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace cf {

/// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter final : public Component {
 public:
  static void Describe(TypeBuilder<MeshFilter>& type);

  Ref<Mesh> GetMesh() const { return mesh; }
  void SetMesh(Ref<Mesh> newMesh) { mesh = std::move(newMesh); }

 private:
  Ref<Mesh> mesh;
};

/// Draws the mesh of the object's MeshFilter, sub-mesh i with material i.
class MeshRenderer final : public Renderer {
 public:
  static void Describe(TypeBuilder<MeshRenderer>& type);

  /// The mesh drawn, through the object's MeshFilter; null when there is none.
  const Mesh* DrawnMesh() const;

  Bounds WorldBounds() const override;
  void GatherDraws(const Camera& camera, std::vector<DrawItem>& into) override;

 private:
  mutable Ref<MeshFilter> filter;  ///< Found on first use.
};

}  // namespace cf
