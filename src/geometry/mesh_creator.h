#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace cf {

/// Shapes one vertex of a grid as it is made.
class IMeshCreatorMethod {
 public:
  virtual ~IMeshCreatorMethod() = default;
  /// `vertex` is the flat grid point of column `x` and row `z`, the `i`-th vertex made, of a grid
  /// of `resolution` cells.
  virtual void Callback(glm::vec3& vertex, int x, int z, int i, glm::vec2 resolution) = 0;
};

/// Heights from two-dimensional Perlin noise, centred on zero: from -height / 2 to height / 2.
/// Each method looks at its own window of the noise, shifted by a random point of the unit
/// circle drawn when it is made.
class PerlinMeshCreatorMethod final : public IMeshCreatorMethod {
 public:
  /// Draws the window's shift from `random`.
  PerlinMeshCreatorMethod(float scale, float height, Random& random);
  /// Draws it from the engine in use.
  PerlinMeshCreatorMethod(float scale, float height);

  void Callback(glm::vec3& vertex, int x, int z, int i, glm::vec2 resolution) override;

  float scale;   ///< Noise cells across the whole grid.
  float height;  ///< Metres from the lowest to the highest point the noise can give.
  glm::vec2 randomCircle;
};

/// Grid meshes for terrain tiles, and deformations of them around a point. A grid of resolution
/// (rx, rz) has (rx + 1) × (rz + 1) vertices, row by row from z = 0, and two triangles a cell.
///
/// The deformations measure distances in the horizontal plane and rebuild the mesh with its
/// triangles and colours, texture coordinates from the grid and new normals. A mesh that is no
/// grid of `resolution` is refused with std::invalid_argument and left as it was.
class MeshCreator final : public Component {
 public:
  static void Describe(TypeBuilder<MeshCreator>& type);

  /// Fills `mesh` with a flat grid of `resolution` cells (truncated), `scale` metres each,
  /// shaped by `method` when there is one; both texture channels span 0 to 1.
  static void CreatePlane(Mesh& mesh, glm::vec2 resolution, float scale,
                          IMeshCreatorMethod* method);
  /// Each grid vertex's place in the grid, 0 to 1 across it.
  static std::vector<glm::vec2> UpdateUvs(std::span<const glm::vec3> vertices,
                                          glm::vec2 resolution);
  /// Raises the ground within `radius` of `hit` by up to `height` (the most at the middle).
  static void Elevate(Mesh& mesh, glm::vec2 resolution, glm::vec3 hit, float radius, float height);
  /// Levels the ground to `height` within `innerRadius`, easing back to what it was at
  /// `outRadius`.
  static void Terrace(Mesh& mesh, glm::vec2 resolution, glm::vec3 hit, float innerRadius,
                      float outRadius, float height);
  /// As Terrace, to `height` above the same vertex of `refMesh` (a grid of the same size), and
  /// marks the levelled ground red in the vertex colours, which the mesh must carry.
  static void Terrace2(Mesh& mesh, const Mesh& refMesh, glm::vec2 resolution, glm::vec3 hit,
                       float innerRadius, float outRadius, float height);
  /// The height of the vertex nearest to `hit` (the first of equal distances); 0 for no vertex.
  static float GetHeight(const Mesh& mesh, glm::vec3 hit);
};

}  // namespace cf
