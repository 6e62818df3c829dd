#include "engine/particles/collision_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cf {

namespace {

// Largest number of cells the grid takes; past it the cells grow.
constexpr size_t kMostCells = size_t{1} << 20;

glm::vec2 FootprintHalf(const CollisionGrid::Shape& shape) {
  if (shape.kind == CollisionGrid::Shape::Kind::Sphere) return glm::vec2(shape.half.x);
  const glm::mat3& a = shape.axes;
  const glm::vec3 h = shape.half;
  return {std::abs(a[0].x) * h.x + std::abs(a[1].x) * h.y + std::abs(a[2].x) * h.z,
          std::abs(a[0].z) * h.x + std::abs(a[1].z) * h.y + std::abs(a[2].z) * h.z};
}

/// Segment p + t d, t in [0, 1], against a box of half sizes `half` centred on the origin with
/// its faces on the axes. Starting inside, it leaves by the nearest face at t = 0.
bool SegmentBox(glm::vec3 p, glm::vec3 d, glm::vec3 half, float& t, glm::vec3& normal) {
  const glm::vec3 inside = half - glm::abs(p);
  if (inside.x > 0 && inside.y > 0 && inside.z > 0) {
    const int axis =
        inside.x < inside.y ? (inside.x < inside.z ? 0 : 2) : (inside.y < inside.z ? 1 : 2);
    normal = glm::vec3(0);
    normal[axis] = p[axis] < 0 ? -1.0f : 1.0f;
    t = 0;
    return true;
  }
  float enter = -std::numeric_limits<float>::max(), leave = std::numeric_limits<float>::max();
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-12f) {
      if (std::abs(p[axis]) > half[axis]) return false;
      continue;
    }
    const float inverse = 1 / d[axis];
    float near = (-half[axis] - p[axis]) * inverse, far = (half[axis] - p[axis]) * inverse;
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      enterAxis = axis;
    }
    leave = std::min(leave, far);
  }
  // Leaving (or only grazing) counts as no hit; on a face and moving in, it is one at once.
  if (enterAxis < 0 || enter > leave || leave <= 0 || enter > 1) return false;
  normal = glm::vec3(0);
  normal[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
  t = std::max(enter, 0.0f);
  return true;
}

/// Segment p + t d against a ball of `radius` around the origin.
bool SegmentBall(glm::vec3 p, glm::vec3 d, float radius, float& t, glm::vec3& normal) {
  const float c = glm::dot(p, p) - radius * radius;
  if (c < 0) {
    const float length = std::sqrt(glm::dot(p, p));
    normal = length > 1e-9f ? p / length : glm::vec3(0, 1, 0);
    t = 0;
    return true;
  }
  const float a = glm::dot(d, d);
  const float b = glm::dot(p, d);
  if (b >= 0 || a < 1e-18f) return false;  // moving away, or not moving
  const float discriminant = b * b - a * c;
  if (discriminant < 0) return false;
  t = (-b - std::sqrt(discriminant)) / a;
  if (t > 1) return false;
  normal = glm::normalize(p + d * t);
  return true;
}

}  // namespace

void CollisionGrid::Rebuild() {
  cellStart.clear();
  cellShapes.clear();
  columns = rows = 0;
  if (shapes.empty()) return;
  glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  float footprints = 0;
  for (const Shape& shape : shapes) {
    const glm::vec2 half = FootprintHalf(shape);
    const glm::vec2 middle(shape.center.x, shape.center.z);
    low = glm::min(low, middle - half);
    high = glm::max(high, middle + half);
    footprints += half.x + half.y;
  }
  // Cells about the size of a typical shape: most particles then look at one cell or two.
  cellSize = std::max(1.0f, footprints / static_cast<float>(shapes.size()));
  const glm::vec2 extent = high - low;
  while ((extent.x / cellSize + 1) * (extent.y / cellSize + 1) > static_cast<float>(kMostCells))
    cellSize *= 2;
  inverseCell = 1 / cellSize;
  origin = low;
  columns = static_cast<int>(extent.x * inverseCell) + 1;
  rows = static_cast<int>(extent.y * inverseCell) + 1;

  const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  std::vector<uint32_t> counts(cells + 1, 0);
  const auto visit = [&](auto&& file) {
    for (uint32_t s = 0; s < shapes.size(); ++s) {
      const glm::vec2 half = FootprintHalf(shapes[s]);
      const glm::vec2 middle(shapes[s].center.x, shapes[s].center.z);
      CellRange range;
      if (!Covers(middle - half, middle + half, range)) continue;
      for (int j = range.j0; j <= range.j1; ++j)
        for (int i = range.i0; i <= range.i1; ++i)
          file(static_cast<size_t>(j) * static_cast<size_t>(columns) + static_cast<size_t>(i), s);
    }
  };
  visit([&](size_t cell, uint32_t) { ++counts[cell + 1]; });
  for (size_t c = 1; c <= cells; ++c) counts[c] += counts[c - 1];
  cellStart = counts;
  cellShapes.resize(counts[cells]);
  visit([&](size_t cell, uint32_t s) { cellShapes[counts[cell]++] = s; });
}

bool CollisionGrid::Covers(glm::vec2 low, glm::vec2 high, CellRange& range) const {
  const glm::vec2 a = (low - origin) * inverseCell, b = (high - origin) * inverseCell;
  if (b.x < 0 || b.y < 0 || a.x >= static_cast<float>(columns) || a.y >= static_cast<float>(rows))
    return false;
  range.i0 = std::max(0, static_cast<int>(a.x));
  range.j0 = std::max(0, static_cast<int>(a.y));
  range.i1 = std::min(columns - 1, static_cast<int>(b.x));
  range.j1 = std::min(rows - 1, static_cast<int>(b.y));
  return true;
}

bool CollisionGrid::Sweep(glm::vec3 from, glm::vec3 to, float radius, uint32_t mask,
                          Hit& hit) const {
  if (columns == 0) return false;
  CellRange range;
  const glm::vec2 a(from.x, from.z), b(to.x, to.z);
  if (!Covers(glm::min(a, b) - radius, glm::max(a, b) + radius, range)) return false;
  const glm::vec3 d = to - from;
  float best = 2;
  glm::vec3 bestNormal(0);
  int bestShape = -1;
  for (int j = range.j0; j <= range.j1; ++j) {
    const size_t row = static_cast<size_t>(j) * static_cast<size_t>(columns);
    for (uint32_t k = cellStart[row + static_cast<size_t>(range.i0)],
                  end = cellStart[row + static_cast<size_t>(range.i1) + 1];
         k < end; ++k) {
      const uint32_t s = cellShapes[k];
      const Shape& shape = shapes[s];
      if ((shape.layerBit & mask) == 0) continue;
      float t;
      glm::vec3 normal;
      const glm::vec3 offset = from - shape.center;
      if (shape.kind == Shape::Kind::Box) {
        // Into the box's frame: the axes are orthonormal, so the transpose inverts them.
        const glm::vec3 localFrom(glm::dot(offset, shape.axes[0]), glm::dot(offset, shape.axes[1]),
                                  glm::dot(offset, shape.axes[2]));
        const glm::vec3 localD(glm::dot(d, shape.axes[0]), glm::dot(d, shape.axes[1]),
                               glm::dot(d, shape.axes[2]));
        if (!SegmentBox(localFrom, localD, shape.half + radius, t, normal)) continue;
        if (t >= best) continue;
        normal = shape.axes * normal;
      } else {
        if (!SegmentBall(offset, d, shape.half.x + radius, t, normal)) continue;
        if (t >= best) continue;
      }
      best = t;
      bestNormal = normal;
      bestShape = static_cast<int>(s);
    }
  }
  if (bestShape < 0) return false;
  hit.fraction = best;
  hit.point = from + d * best;
  hit.normal = bestNormal;
  hit.shape = bestShape;
  hit.target = shapes[static_cast<size_t>(bestShape)].target;
  return true;
}

bool CollisionGrid::HitGround(glm::vec3 position, float radius, uint32_t mask, Hit& hit) const {
  for (size_t g = 0; g < grounds.size(); ++g) {
    const Ground& ground = grounds[g];
    if ((ground.layerBit & mask) == 0) continue;
    float height;
    glm::vec3 normal;
    if (!ground.field.Sample(position.x, position.z, height, normal)) continue;
    if (position.y - radius >= height) continue;
    hit.fraction = 1;
    hit.point = glm::vec3(position.x, height + radius, position.z);
    hit.normal = normal;
    hit.target = ground.target;
    hit.shape = -1 - static_cast<int>(g);
    return true;
  }
  return false;
}

}  // namespace cf
