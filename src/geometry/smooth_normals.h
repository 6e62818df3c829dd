#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/render/mesh.h"

namespace cf {

/// Normals that are smooth across faces meeting at a shallow angle and hard across sharp edges.
/// Vertices are matched by quantised position (through a hash of the key), so a mesh whose vertices
/// are split (one per face, as extruded or flat-shaded meshes are) is smoothed too.
namespace SmoothNormals {

/// Position components are multiplied by this and rounded before they are compared: positions
/// that round alike on every axis (as most within 0.000005 of each other do) count as one.
inline constexpr int64_t Tolerance = 100000;
inline constexpr uint64_t FNV32Init = 2166136261u;
inline constexpr uint64_t FNV32Prime = 16777619u;

/// A position, quantised (halves round to the even neighbour).
struct VertexKey {
  explicit VertexKey(glm::vec3 position);

  bool operator==(const VertexKey&) const = default;
  /// The three components mixed FNV-style in 64 bits and folded to 32.
  size_t Hash() const;

  int64_t _x;
  int64_t _y;
  int64_t _z;
};

/// One use of a vertex by a triangle.
struct VertexEntry {
  int32_t MeshIndex;      ///< The sub-mesh.
  int32_t TriangleIndex;  ///< Within the sub-mesh.
  int32_t VertexIndex;
};

/// Gives `mesh` new normals: at each use of a vertex, the normalised sum of the normals of the
/// triangles at its position that face within `angle` degrees of the using triangle (and of the
/// other triangles of the same vertex). Vertices in no triangle, and those whose faces have no
/// area, get zero. Linear in the number of triangles.
void RecalculateNormals(Mesh& mesh, float angle);

}  // namespace SmoothNormals

}  // namespace cf
