#include "engine/particles/clearance_map.h"

#include <algorithm>
#include <cmath>

namespace cf {

namespace {

// Largest number of squares the map takes; past it the squares grow.
constexpr float kMostSquares = float{1 << 22};
// A square counted this full is never counted down again.
constexpr uint8_t kFull = 255;

/// Keeps a shape's number in a free slot of a square it is counted in, or drops it from the
/// square's slots when it is counted out. The numbers kept come first, the free slots after.
void Keep(uint16_t* kept, uint32_t shape, int change) {
  if (shape >= ClearanceMap::kNoShape) return;
  const auto number = static_cast<uint16_t>(shape);
  const uint16_t wanted = change > 0 ? ClearanceMap::kNoShape : number;
  for (int k = 0; k < ClearanceMap::kSlots; ++k) {
    if (kept[k] != wanted) continue;
    if (change > 0) {
      kept[k] = number;
    } else {
      for (int j = k; j + 1 < ClearanceMap::kSlots; ++j) kept[j] = kept[j + 1];
      kept[ClearanceMap::kSlots - 1] = ClearanceMap::kNoShape;
    }
    return;
  }
}

}  // namespace

void ClearanceMap::Reset(glm::vec2 low, glm::vec2 high, float size, float margin) {
  clearance = margin;
  coveredLow = low;
  coveredHigh = high;
  // Squares out to where a clear one could still lie within the margin of a footprint.
  low -= margin + size;
  high += margin + size;
  const glm::vec2 extent = glm::max(high - low, glm::vec2(0));
  cellSize = size;
  while ((extent.x / cellSize + 1) * (extent.y / cellSize + 1) > kMostSquares) cellSize *= 2;
  inverseCell = 1 / cellSize;
  origin = low;
  columns = static_cast<int>(extent.x * inverseCell) + 1;
  rows = static_cast<int>(extent.y * inverseCell) + 1;
  near.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
  words = static_cast<uint32_t>((columns + 63) / 64);
  bits.assign(static_cast<size_t>(words) * static_cast<size_t>(rows), 0);
  blockColumns = static_cast<int>((static_cast<uint32_t>(columns) + kBlock - 1) / kBlock);
  blockRows = static_cast<int>((static_cast<uint32_t>(rows) + kBlock - 1) / kBlock);
  blocks.assign(static_cast<size_t>(blockColumns) * static_cast<size_t>(blockRows), Block{});
}

void ClearanceMap::MarkFootprint(glm::vec2 center, const glm::vec2 (&axis)[3], float round,
                                 int change, uint32_t shape) {
  // The footprint, widened by the clearance, and a square are convex sums of segments and a
  // disc: they are apart if X, Z or a normal of one of the segments separates them. Near the
  // rounded corners that sets a few squares that a finer test would leave clear: the safe side.
  const float widened = round + clearance;
  const glm::vec2 reach = glm::abs(axis[0]) + glm::abs(axis[1]) + glm::abs(axis[2]) + widened;
  // Slack against rounding: a square set too many costs a look, one left clear a missed hit.
  const float slack = 1e-4f * (1 + cellSize + reach.x + reach.y);
  const auto column = [&](float x) {
    return static_cast<int>(std::floor((x - origin.x) * inverseCell));
  };
  const auto row = [&](float z) {
    return static_cast<int>(std::floor((z - origin.y) * inverseCell));
  };
  const int i0 = std::max(0, column(center.x - reach.x - slack));
  const int i1 = std::min(columns - 1, column(center.x + reach.x + slack));
  const int j0 = std::max(0, row(center.y - reach.y - slack));
  const int j1 = std::min(rows - 1, row(center.y + reach.y + slack));
  if (i0 > i1 || j0 > j1) return;
  glm::vec2 normals[3];
  float reaches[3];  // the footprint's along each normal, widened and slackened
  int count = 0;
  for (const glm::vec2& along : axis) {
    const float length = glm::length(along);
    if (length < 1e-6f) continue;
    const glm::vec2 normal(-along.y / length, along.x / length);
    normals[count] = normal;
    reaches[count] = std::abs(glm::dot(normal, axis[0])) + std::abs(glm::dot(normal, axis[1])) +
                     std::abs(glm::dot(normal, axis[2])) + widened + slack;
    ++count;
  }
  // Whether the square (or block) of `side` metres centred on `middle` may be near the footprint.
  const auto near = [&](glm::vec2 middle, float side) {
    for (int n = 0; n < count; ++n)
      if (std::abs(glm::dot(normals[n], middle - center)) >
          reaches[n] + 0.5f * side * (std::abs(normals[n].x) + std::abs(normals[n].y)))
        return false;
    return true;
  };
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      const glm::vec2 square =
          origin + glm::vec2(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f) * cellSize;
      if (!near(square, cellSize)) continue;
      const size_t at =
          static_cast<size_t>(j) * static_cast<size_t>(columns) + static_cast<size_t>(i);
      uint8_t& footprints = this->near[at];
      if (footprints != kFull) footprints = static_cast<uint8_t>(footprints + change);
      uint64_t& word = bits[static_cast<size_t>(j) * words + static_cast<size_t>(i >> 6)];
      const uint64_t bit = uint64_t{1} << (i & 63);
      word = footprints != 0 ? word | bit : word & ~bit;
    }
  // The blocks holding those squares, by the same test with their own size.
  const float side = cellSize * static_cast<float>(kBlock);
  const int block = static_cast<int>(kBlock);
  for (int j = j0 / block; j <= j1 / block; ++j)
    for (int i = i0 / block; i <= i1 / block; ++i) {
      const glm::vec2 middle =
          origin + glm::vec2(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f) * side;
      if (!near(middle, side)) continue;
      Block& kept = blocks[static_cast<size_t>(j) * static_cast<size_t>(blockColumns) +
                           static_cast<size_t>(i)];
      if (kept.count != kFull) kept.count = static_cast<uint8_t>(kept.count + change);
      Keep(kept.shapes, shape, change);
    }
}

}  // namespace cf
