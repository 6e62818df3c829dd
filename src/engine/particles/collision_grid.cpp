#include "engine/particles/collision_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace cf {

namespace {

// Largest number of cells the grid takes; past it the cells grow.
constexpr size_t kMostCells = size_t{1} << 20;
// The clearance map: squares of so many metres, clear where no footprint lies within so many.
// The clearance leaves a rolling lava drop (0.3 m) room to move and still be answered by its
// square's list of shapes; wider, too many squares are near a shape.
constexpr float kClearSquare = 0.25f;
constexpr float kClearance = 0.75f;
constexpr float kClearRoom = 4;

glm::vec2 FootprintHalf(const CollisionGrid::Shape& shape) {
  if (shape.kind == CollisionGrid::Shape::Kind::Sphere) return glm::vec2(shape.half.x);
  const glm::mat3& a = shape.axes;
  const glm::vec3 h = shape.half;
  return {std::abs(a[0].x) * h.x + std::abs(a[1].x) * h.y + std::abs(a[2].x) * h.z,
          std::abs(a[0].z) * h.x + std::abs(a[1].z) * h.y + std::abs(a[2].z) * h.z};
}

}  // namespace

void CollisionGrid::Rebuild() {
  cellStart.clear();
  cellShapes.clear();
  shapeBounds.clear();
  columns = rows = 0;
  if (shapes.empty()) {
    clear.Reset({0, 0}, {0, 0}, kClearSquare, 0);
    marked.clear();
    return;
  }
  glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  float footprints = 0;
  for (const Shape& shape : shapes) {
    const glm::vec2 half = FootprintHalf(shape);
    const glm::vec2 middle(shape.center.x, shape.center.z);
    low = glm::min(low, middle - half);
    high = glm::max(high, middle + half);
    footprints += half.x + half.y;
  }
  // Cells about half a typical shape across: a particle then looks at a cell or two, which
  // hold a few shapes or none.
  cellSize = std::max(1.0f, 0.5f * footprints / static_cast<float>(shapes.size()));
  const glm::vec2 extent = high - low;
  while ((extent.x / cellSize + 1) * (extent.y / cellSize + 1) > static_cast<float>(kMostCells))
    cellSize *= 2;
  inverseCell = 1 / cellSize;
  origin = low;
  columns = static_cast<int>(extent.x * inverseCell) + 1;
  rows = static_cast<int>(extent.y * inverseCell) + 1;

  const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  // The lists below keep their storage from one rebuild to the next: a frame allocates nothing.
  std::vector<Filed>& bounds = shapeBounds;
  bounds.resize(shapes.size());
  for (uint32_t s = 0; s < shapes.size(); ++s) {
    const Shape& shape = shapes[s];
    glm::vec3 reach = shape.half;
    if (shape.kind == Shape::Kind::Box)
      reach = glm::abs(shape.axes[0]) * shape.half.x + glm::abs(shape.axes[1]) * shape.half.y +
              glm::abs(shape.axes[2]) * shape.half.z;
    else
      reach = glm::vec3(shape.half.x);
    bounds[s] = {shape.center - reach, shape.center + reach, s, 0};
  }
  std::vector<uint32_t>& counts = fillCursor;
  counts.assign(cells + 1, 0);
  const auto visit = [&](auto&& file) {
    for (uint32_t s = 0; s < shapes.size(); ++s) {
      CellRange range;
      if (!Covers({bounds[s].low.x, bounds[s].low.z}, {bounds[s].high.x, bounds[s].high.z}, range))
        continue;
      for (int j = range.j0; j <= range.j1; ++j)
        for (int i = range.i0; i <= range.i1; ++i)
          file(static_cast<size_t>(j) * static_cast<size_t>(columns) + static_cast<size_t>(i), s);
    }
  };
  visit([&](size_t cell, uint32_t) { ++counts[cell + 1]; });
  for (size_t c = 1; c <= cells; ++c) counts[c] += counts[c - 1];
  cellStart = counts;
  cellShapes.resize(counts[cells]);
  visit([&](size_t cell, uint32_t s) {
    Filed& filed = cellShapes[counts[cell]++];
    filed = bounds[s];
    filed.column = static_cast<int32_t>(cell % static_cast<size_t>(columns));
  });
  MarkFootprints(low, high);
}

void CollisionGrid::MarkFootprint(const Shape& shape, int change, uint32_t number) {
  const glm::vec2 center(shape.center.x, shape.center.z);
  glm::vec2 axis[3] = {glm::vec2(0), glm::vec2(0), glm::vec2(0)};
  if (shape.kind == Shape::Kind::Sphere) {
    clear.MarkFootprint(center, axis, shape.half.x, change, number);
    return;
  }
  for (int k = 0; k < 3; ++k) axis[k] = glm::vec2(shape.axes[k].x, shape.axes[k].z) * shape.half[k];
  clear.MarkFootprint(center, axis, 0, change, number);
}

void CollisionGrid::MarkFootprints(glm::vec2 low, glm::vec2 high) {
  const auto sameFootprint = [](const Shape& a, const Shape& b) {
    return a.kind == b.kind && a.center == b.center && a.axes == b.axes && a.half == b.half;
  };
  // Only the shapes that moved, while the map still covers them all.
  if (marked.size() == shapes.size() && clear.Covers(low, high)) {
    for (size_t s = 0; s < shapes.size(); ++s) {
      if (sameFootprint(marked[s], shapes[s])) continue;
      MarkFootprint(marked[s], -1, static_cast<uint32_t>(s));
      MarkFootprint(shapes[s], 1, static_cast<uint32_t>(s));
      marked[s] = shapes[s];
    }
    return;
  }
  // Some room around, so that shapes moving a little need no new map.
  clear.Reset(low - kClearRoom, high + kClearRoom, kClearSquare, kClearance);
  for (size_t s = 0; s < shapes.size(); ++s) MarkFootprint(shapes[s], 1, static_cast<uint32_t>(s));
  marked = shapes;
}

}  // namespace cf
