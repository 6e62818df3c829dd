/*
 * Turns a triangle mesh into a grid of ground heights and checks that a field's size and samples
 * agree. FromTriangles takes the mesh's bounds over X and Z, fills a grid with kNone, writes the
 * highest surface into the samples, and hands the result to the constructor. The constructor
 * throws on a bad cell size or count, so the lookups can index the samples by row and column
 * without checking the array's length.
 */
#include "engine/particles/height_field.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace cf {

HeightField::HeightField(glm::vec2 fieldOrigin, float cell, int columnCount, int rowCount,
                         std::vector<float> samples)
    : origin(fieldOrigin),
      cellSize(cell),
      inverseCell(1 / cell),
      columns(columnCount),
      rows(rowCount),
      heights(std::move(samples)) {
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(cell > 0)) throw std::invalid_argument("a height field's cells need a size above 0");
  // Measures the member, since the parameter has been moved from by now.
  if (heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows))
    throw std::invalid_argument("a height field needs one height per sample");
}

HeightField HeightField::FromTriangles(std::span<const glm::vec3> vertices,
                                       std::span<const uint32_t> indices, float cellSize) {
  if (vertices.empty() || indices.size() < 3) return HeightField({0, 0}, cellSize, 0, 0, {});
  glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  for (glm::vec3 vertex : vertices) {
    low = glm::min(low, glm::vec2(vertex.x, vertex.z));
    high = glm::max(high, glm::vec2(vertex.x, vertex.z));
  }
  // The extra samples keep the far edge inside a cell: an extent of 8 with cells of 4 gives 4
  // columns, and a lookup at u = 2 passes the test i < columns - 1.
  const int columns = static_cast<int>(std::floor((high.x - low.x) / cellSize)) + 2;
  const int rows = static_cast<int>(std::floor((high.y - low.y) / cellSize)) + 2;
  std::vector<float> heights(static_cast<size_t>(columns) * static_cast<size_t>(rows), kNone);

  // Each triangle writes the samples that its footprint covers; a slight tolerance closes the
  // seams between neighbouring triangles.
  constexpr float kTolerance = 1e-4f;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const glm::vec3 a = vertices[indices[t]], b = vertices[indices[t + 1]],
                    c = vertices[indices[t + 2]];
    // Twice the footprint's signed area. Its sign follows the winding and cancels in the weights
    // below, so triangles facing either way count.
    const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    if (std::abs(area) < 1e-12f) continue;  // seen edge on from above: a wall
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minZ = std::min({a.z, b.z, c.z}), maxZ = std::max({a.z, b.z, c.z});
    const int i0 = std::max(0, static_cast<int>(std::ceil((minX - low.x) / cellSize - kTolerance)));
    const int i1 =
        std::min(columns - 1, static_cast<int>(std::floor((maxX - low.x) / cellSize + kTolerance)));
    const int j0 = std::max(0, static_cast<int>(std::ceil((minZ - low.y) / cellSize - kTolerance)));
    const int j1 =
        std::min(rows - 1, static_cast<int>(std::floor((maxZ - low.y) / cellSize + kTolerance)));
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) {
        const float x = low.x + static_cast<float>(i) * cellSize;
        const float z = low.y + static_cast<float>(j) * cellSize;
        const float wa = ((b.x - x) * (c.z - z) - (c.x - x) * (b.z - z)) / area;
        const float wb = ((c.x - x) * (a.z - z) - (a.x - x) * (c.z - z)) / area;
        const float wc = 1 - wa - wb;
        if (wa < -kTolerance || wb < -kTolerance || wc < -kTolerance) continue;
        float& sample = heights[static_cast<size_t>(j) * static_cast<size_t>(columns) + i];
        // kNone lies far below real heights, so the first triangle replaces it, and the order of
        // triangles does not matter.
        sample = std::max(sample, wa * a.y + wb * b.y + wc * c.y);
      }
  }
  return HeightField(low, cellSize, columns, rows, std::move(heights));
}

}  // namespace cf
