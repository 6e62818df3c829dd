#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/particles/height_field.h"

namespace cf {

/// The solid world as particles see it: boxes and balls filed in a uniform grid over X and Z
/// (a city stands on a plane, so height needs no cells), and height fields for the ground. A
/// particle is a ball; a box is widened by the particle's radius on every side, which makes its
/// edges and corners slightly larger than a true swept ball would find. Shapes are kept in world
/// space by their owner, which calls Rebuild after changing them.
class CollisionGrid {
 public:
  struct Shape {
    enum class Kind : uint8_t { Box, Sphere };
    Kind kind = Kind::Box;
    glm::vec3 center{0};
    glm::mat3 axes{1};     ///< Box only: its unit axes in world space, as columns.
    glm::vec3 half{0.5f};  ///< Box: half its size on each axis; ball: the radius in x.
    uint32_t layerBit = 1;
    int target = -1;  ///< Whom to tell of a hit: an index of the owner's.
  };
  struct Ground {
    HeightField field;
    uint32_t layerBit = 1;
    int target = -1;
  };
  /// Where a moving particle first touches something.
  struct Hit {
    float fraction = 1;   ///< Along the segment, 0 to 1.
    glm::vec3 point{0};   ///< The particle's centre at the touch.
    glm::vec3 normal{0};  ///< Out of the surface.
    int target = -1;
    int shape = -1;  ///< Index of the shape, or -1 - the ground's index.
  };

  std::vector<Shape>& Shapes() { return shapes; }
  const std::vector<Shape>& Shapes() const { return shapes; }
  std::vector<Ground>& Grounds() { return grounds; }
  const std::vector<Ground>& Grounds() const { return grounds; }

  /// Files the shapes in cells anew; call after changing them.
  void Rebuild();

  /// The first box or ball that a particle of `radius` meets moving from `from` to `to`, among
  /// those whose layer is in `mask`. A particle that starts inside one is pushed out of it at
  /// fraction 0.
  bool Sweep(glm::vec3 from, glm::vec3 to, float radius, uint32_t mask, Hit& hit) const;
  /// Whether a particle of `radius` at `position` is below the ground of a layer in `mask`; the
  /// hit then holds the point lifted onto the ground and the ground's normal.
  bool HitGround(glm::vec3 position, float radius, uint32_t mask, Hit& hit) const;

  float CellSize() const { return cellSize; }

 private:
  /// The cells (clamped to the grid) that a box over X and Z covers.
  struct CellRange {
    int i0, j0, i1, j1;
  };
  bool Covers(glm::vec2 low, glm::vec2 high, CellRange& range) const;

  std::vector<Shape> shapes;
  std::vector<Ground> grounds;
  glm::vec2 origin{0};
  float cellSize = 4;
  float inverseCell = 0.25f;
  int columns = 0;
  int rows = 0;
  std::vector<uint32_t> cellStart;  ///< Per cell, where its shape list begins in cellShapes.
  std::vector<uint32_t> cellShapes;
};

}  // namespace cf
