#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/physics/bounds.h"

namespace cf {

/// Triangles with their vertices: positions, normals, colours and two texture channels, split
/// into sub-meshes that each take a material of their renderer. Triangles wind clockwise seen
/// from the side they face. Built in code, or read from JSON with the same field names; asset types
/// that build their triangles from a description of their own derive from it.
class Mesh : public Asset {
 public:
  static void Describe(TypeBuilder<Mesh>& type);

  /// Removes every vertex and triangle.
  void Clear();

  const std::vector<glm::vec3>& Vertices() const { return vertices; }
  /// Replaces the positions; normals, colours and texture coordinates of another count are
  /// dropped. Call RecalculateBounds after.
  void SetVertices(std::vector<glm::vec3> positions);
  const std::vector<glm::vec3>& Normals() const { return normals; }
  void SetNormals(std::vector<glm::vec3> values);
  /// Vertex colours; white where there are none.
  const std::vector<glm::vec4>& Colors() const { return colors; }
  void SetColors(std::vector<glm::vec4> values);
  /// Texture coordinates of channel 0 or 1.
  const std::vector<glm::vec2>& UVs(int channel = 0) const { return channel == 0 ? uv : uv2; }
  void SetUVs(int channel, std::vector<glm::vec2> values);

  size_t SubMeshCount() const { return subMeshes.size(); }
  void SetSubMeshCount(size_t count);
  /// Indices of a sub-mesh's triangles, three a triangle.
  std::span<const uint32_t> Triangles(size_t subMesh = 0) const;
  /// Sets a sub-mesh's triangles (adding sub-meshes up to it); throws std::out_of_range when an
  /// index names no vertex.
  void SetTriangles(std::vector<uint32_t> indices, size_t subMesh = 0);

  size_t VertexCount() const { return vertices.size(); }
  size_t TriangleCount() const;

  /// Each vertex's normal: the average of the faces that use it, weighted by their area.
  void RecalculateNormals();
  void RecalculateBounds();
  /// The box around the vertices, in the mesh's own space.
  const Bounds& GetBounds() const { return bounds; }

  /// Grows with every change that the GPU copy must follow.
  uint64_t Version() const { return version; }

 protected:
  void OnLoaded() override;

 private:
  void Changed() { ++version; }

  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uv;
  std::vector<glm::vec2> uv2;
  std::vector<std::vector<uint32_t>> subMeshes;
  Bounds bounds;
  uint64_t version = 1;
};

/// The box around `box` carried through an affine `matrix` (from a mesh's space to the world's).
Bounds TransformBounds(const Bounds& box, const glm::mat4& matrix);

/// A mesh that one component owns and rebuilds (trails, particles, text), outside the asset
/// table. The component lets it go with ReleaseOwnedMesh.
Ref<Mesh> CreateOwnedMesh(std::string name);
void ReleaseOwnedMesh(Ref<Mesh>& mesh);

}  // namespace cf
