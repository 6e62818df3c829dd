#pragma once

// The bot's picture of where lava can run: a grid over the ground, cells under standing pieces
// walled, and the walking distance from every cell to a goal, so that the lava is led along the
// streets around the blocks, and into a block only where it must burn its way to the goal.

#include <cstddef>
#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <vector>

namespace cf::playtest {

/// A rectangle on the ground, in world X and Z.
struct GroundBox {
  glm::vec2 low{0};
  glm::vec2 high{0};
};

class StreetMap {
 public:
  /// The grid covers `area` in cells of `cellSize` world units; each of `walls`, widened by
  /// `clearance` on every side, walls the cells whose middles it covers; crossing a walled cell
  /// costs `wallCost` times as much as an open one.
  StreetMap(GroundBox area, float cellSize, std::span<const GroundBox> walls, float clearance,
            float wallCost);

  /// Measures the walking distance from each cell to the cells under `goal`.
  void MeasureTo(const GroundBox& goal);
  /// The walking distance from `point` to the goal; none when it lies off the grid.
  std::optional<float> DistanceToGoal(glm::vec2 point) const;
  /// Where `point` arrives after walking `distance` toward the goal, downhill cell by cell; the
  /// point itself when it has no way there.
  glm::vec2 Toward(glm::vec2 point, float distance) const;

 private:
  std::optional<size_t> CellAt(glm::vec2 point) const;
  glm::vec2 Middle(size_t cell) const;

  GroundBox area;
  float cellSize;
  float wallCost;
  int columns, rows;
  std::vector<bool> blocked;
  std::vector<float> distance;  ///< Infinite where the goal cannot be reached.
};

}  // namespace cf::playtest
