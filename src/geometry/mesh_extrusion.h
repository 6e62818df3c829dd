#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace cf {

/// Sweeps the open border of a flat mesh through a row of placements: the border's edges become
/// walls from one placement to the next, and a copy of the mesh closes each end.
namespace MeshExtrusion {

/// An edge between two vertices and the one or two triangles that share it.
struct Edge {
  std::array<int32_t, 2> vertexIndex{};
  /// Equal while the edge belongs to one triangle only: then it is on the border.
  std::array<int32_t, 2> faceIndex{};
};

/// Every edge of a triangle list (three vertex indices a triangle, each below `vertexCount`), in
/// order of discovery: first those a triangle walks from a lower to a higher index, then those
/// walked the other way that no triangle walked forward.
std::vector<Edge> BuildEdges(int vertexCount, std::span<const uint32_t> triangleArray);

/// The edges of `mesh` (all its sub-meshes) that belong to one triangle only; none for no mesh.
std::optional<std::vector<Edge>> BuildManifoldEdges(const Mesh* mesh);

/// Fills `extrudedMesh` (named `meshName`) with the walls that `edges` of `srcMesh` sweep through
/// `extrusion` (placements, from the source's space), and the two end caps: the source placed by
/// the first and by the last placement. Wall vertices come two an edge a placement, their texture
/// coordinates (the source vertex's u, `distCoefs[i]` at placement i); then the caps' vertices,
/// with (0, 0). Triangle indices: walls step by step, then the first cap, then the last.
/// `invertFaces` turns every triangle round. Normals are smoothed up to `smoothAngle` degrees.
///
/// Throws std::invalid_argument when there is no placement or fewer coefficients than
/// placements, and std::out_of_range when an edge names no vertex of the source; the mesh is
/// then left as it was.
void ExtrudeMesh(const Mesh& srcMesh, Mesh& extrudedMesh, std::span<const glm::mat4> extrusion,
                 std::span<const float> distCoefs, std::span<const Edge> edges, bool invertFaces,
                 std::string meshName, float smoothAngle);
/// As above, along the source's border edges.
void ExtrudeMesh(const Mesh& srcMesh, Mesh& extrudedMesh, std::span<const glm::mat4> extrusion,
                 std::span<const float> distCoefs, bool invertFaces, std::string meshName,
                 float smoothAngle);

}  // namespace MeshExtrusion

}  // namespace cf
