#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/particles/clearance_map.h"
#include "engine/particles/height_field.h"

namespace cf {

/// The solid world as particles see it: boxes and balls filed in a uniform grid over X and Z
/// (a city stands on a plane, so height needs no cells), and height fields for the ground. A
/// particle is a ball; a box is widened by the particle's radius on every side, which makes its
/// edges and corners slightly larger than a true swept ball would find. Shapes are kept in world
/// space by their owner, which calls Rebuild after changing them; a clearance map beside the
/// cells turns away particles far from every shape at one look.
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
  /// those whose layer is in `mask`. A particle that starts inside one (a collider moved onto
  /// it) meets it at fraction 0, and the hit's point is on the nearest face.
  bool Sweep(glm::vec3 from, glm::vec3 to, float radius, uint32_t mask, Hit& hit) const;
  /// Whether a particle of `radius` at `position` is below the ground of a layer in `mask`; the
  /// hit then holds the point lifted onto the ground and the ground's normal.
  bool HitGround(glm::vec3 position, float radius, uint32_t mask, Hit& hit) const;

  float CellSize() const { return cellSize; }

  /// What every particle's queries read, copied out for a loop over many particles: the loop's
  /// own stores could otherwise be taken to change it, and each particle would read it again.
  /// Valid until the grid next changes.
  struct Probe {
    ClearanceMap::Lookup clear;
    HeightField::Lookup ground;   ///< The first ground's.
    uint32_t groundLayerBit = 0;  ///< 0 without a ground.
    int groundTarget = -1;
    bool moreGrounds = false;
    const CollisionGrid* grid = nullptr;  ///< For the shapes and the other grounds.

    /// Whether a particle of `radius` moving from `from` by `d` is too far from every box and
    /// ball to meet one; a true answer is certain, a false one only likely.
    bool FarFromShapes(glm::vec3 from, glm::vec3 d, float radius) const {
      // A box widened by the radius on its own axes reaches up to √3 radii past its footprint.
      // Both halves always: the look has no branch, and one here would often be guessed wrong.
      return (std::abs(d.x) + std::abs(d.z) + radius * 1.7321f <= clear.clearance) &
             clear.IsClear(from.x, from.z);
    }
    /// The boxes and balls that a particle of `radius` moving from `from` by `d` could meet, when
    /// it moves less than the clearance and its square keeps them all; else a count of -1.
    ClearanceMap::Nearby NearShapes(glm::vec3 from, glm::vec3 d, float radius) const {
      if (std::abs(d.x) + std::abs(d.z) + radius * 1.7321f > clear.clearance) return {};
      return clear.Near(from.x, from.z);
    }
    /// Whether a particle at `position` is below the first ground (HitGround's ground 0); then
    /// the ground's height and normal there.
    bool GroundUnder(glm::vec3 position, float radius, uint32_t mask, float& height,
                     glm::vec3& normal) const {
      return (groundLayerBit & mask) != 0 &&
             ground.Sample(position.x, position.z, height, normal) && position.y - radius < height;
    }
  };
  Probe MakeProbe() const;
  /// As Sweep, without first asking whether any shape is near.
  bool SweepShapes(glm::vec3 from, glm::vec3 to, float radius, uint32_t mask, Hit& hit) const;
  /// As Sweep, among the shapes that Probe::NearShapes listed (a count of 0 or more).
  bool SweepNearby(glm::vec3 from, glm::vec3 to, float radius, uint32_t mask,
                   const ClearanceMap::Nearby& nearby, Hit& hit) const;
  /// As HitGround, from the ground numbered `first` on.
  bool HitGroundFrom(size_t first, glm::vec3 position, float radius, uint32_t mask, Hit& hit) const;

 private:
  /// The cells (clamped to the grid) that a box over X and Z covers.
  struct CellRange {
    int i0, j0, i1, j1;
  };
  bool Covers(glm::vec2 low, glm::vec2 high, CellRange& range) const;
  void MarkFootprints(glm::vec2 low, glm::vec2 high);
  void MarkFootprint(const Shape& shape, int change, uint32_t number);
  /// Whether the segment from `from` by `d` surely misses `shape`, widened by `radius`: a cheap
  /// test without branches, which turns away most of the boxes that Meets would.
  static bool PassesBy(const Shape& shape, glm::vec3 from, glm::vec3 d, float radius);
  /// Whether the segment from `from` by `d` meets `shape` sooner than `best` (or as soon, if it
  /// `winsTies`: the lower number does, so that every way of finding shapes agrees); then
  /// `best`, `normal` and `depth` are its.
  static bool Meets(const Shape& shape, glm::vec3 from, glm::vec3 d, float radius, bool winsTies,
                    float& best, glm::vec3& normal, float& depth);
  void Report(glm::vec3 from, glm::vec3 d, float best, glm::vec3 normal, float depth, int shape,
              Hit& hit) const;

  std::vector<Shape> shapes;
  std::vector<Ground> grounds;
  glm::vec2 origin{0};
  float cellSize = 4;
  float inverseCell = 0.25f;
  int columns = 0;
  int rows = 0;
  /// A shape filed in a cell, with its bounds at hand to turn most candidates away cheaply.
  struct Filed {
    glm::vec3 low, high;
    uint32_t shape;
    int32_t column;  ///< Of the cell it is filed in.
  };
  std::vector<Filed> shapeBounds;   ///< Per shape, its bounds.
  std::vector<uint32_t> cellStart;  ///< Per cell, where its list begins in cellShapes.
  std::vector<Filed> cellShapes;
  std::vector<uint32_t> fillCursor;  ///< Per cell, where its next shape goes while rebuilding.
  ClearanceMap clear;                ///< Where no footprint is near, finer than the cells.
  std::vector<Shape> marked;         ///< The shapes as the clearance map last counted them.
};

// ---------------------------------------------------------------------------------------------
// The queries, inline: the particle loop calls them for every particle of every frame.

namespace detail {

/// The size of each coordinate. glm's abs picks between x and -x, which compiles to a branch on
/// each sign, and the signs of a particle's offsets from a box are too mixed to guess; this one
/// clears the sign bits. (They differ only on -0, which no comparison tells from 0.)
inline glm::vec3 Abs(glm::vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

/// Whether the segment p + t d, t in [0, 1], stays farther off one of the faces of a box of half
/// sizes `half` (centred on the origin, its faces on the axes) than it reaches along that face's
/// axis: then it cannot meet the box. The usual answer for a particle that rolls near a
/// building, found without the slabs' divisions and branches.
inline bool SegmentMissesBox(glm::vec3 p, glm::vec3 d, glm::vec3 half) {
  const glm::vec3 apart = Abs(p) - half - Abs(d);
  return (apart.x > 0) | (apart.y > 0) | (apart.z > 0);
}

/// Segment p + t d, t in [0, 1], against a box of half sizes `half` centred on the origin with
/// its faces on the axes. Starting inside, it leaves by the nearest face at t = 0. Kept out of
/// line: only the few segments that SegmentMissesBox lets through get here, and inlined it would
/// crowd the sweeps' loops.
[[gnu::noinline]] inline bool SegmentBox(glm::vec3 p, glm::vec3 d, glm::vec3 half, float& t,
                                         glm::vec3& normal, float& depth) {
  if (SegmentMissesBox(p, d, half)) return false;
  const glm::vec3 inside = half - Abs(p);
  if (inside.x > 0 && inside.y > 0 && inside.z > 0) {
    const int axis =
        inside.x < inside.y ? (inside.x < inside.z ? 0 : 2) : (inside.y < inside.z ? 1 : 2);
    normal = glm::vec3(0);
    normal[axis] = p[axis] < 0 ? -1.0f : 1.0f;
    t = 0;
    depth = inside[axis];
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
  depth = 0;
  return true;
}

/// Segment p + t d against a ball of `radius` around the origin.
inline bool SegmentBall(glm::vec3 p, glm::vec3 d, float radius, float& t, glm::vec3& normal,
                        float& depth) {
  const float c = glm::dot(p, p) - radius * radius;
  if (c < 0) {
    const float length = std::sqrt(glm::dot(p, p));
    normal = length > 1e-9f ? p / length : glm::vec3(0, 1, 0);
    t = 0;
    depth = radius - length;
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
  depth = 0;
  return true;
}

}  // namespace detail

inline bool CollisionGrid::Covers(glm::vec2 low, glm::vec2 high, CellRange& range) const {
  const glm::vec2 a = (low - origin) * inverseCell, b = (high - origin) * inverseCell;
  if (b.x < 0 || b.y < 0 || a.x >= static_cast<float>(columns) || a.y >= static_cast<float>(rows))
    return false;
  range.i0 = std::max(0, static_cast<int>(a.x));
  range.j0 = std::max(0, static_cast<int>(a.y));
  range.i1 = std::min(columns - 1, static_cast<int>(b.x));
  range.j1 = std::min(rows - 1, static_cast<int>(b.y));
  return true;
}

inline CollisionGrid::Probe CollisionGrid::MakeProbe() const {
  Probe probe;
  probe.clear = clear.Look();
  if (!grounds.empty()) {
    probe.ground = grounds.front().field.Look();
    probe.groundLayerBit = grounds.front().layerBit;
    probe.groundTarget = grounds.front().target;
    probe.moreGrounds = grounds.size() > 1;
  }
  probe.grid = this;
  return probe;
}

inline bool CollisionGrid::Sweep(glm::vec3 from, glm::vec3 to, float radius, uint32_t mask,
                                 Hit& hit) const {
  const Probe probe = MakeProbe();
  if (probe.FarFromShapes(from, to - from, radius)) return false;
  if (const ClearanceMap::Nearby nearby = probe.NearShapes(from, to - from, radius);
      nearby.count >= 0)
    return SweepNearby(from, to, radius, mask, nearby, hit);
  return SweepShapes(from, to, radius, mask, hit);
}

inline bool CollisionGrid::PassesBy(const Shape& shape, glm::vec3 from, glm::vec3 d, float radius) {
  if (shape.kind != Shape::Kind::Box) return false;
  const glm::vec3 offset = from - shape.center;
  const glm::vec3 localFrom(glm::dot(offset, shape.axes[0]), glm::dot(offset, shape.axes[1]),
                            glm::dot(offset, shape.axes[2]));
  const glm::vec3 localD(glm::dot(d, shape.axes[0]), glm::dot(d, shape.axes[1]),
                         glm::dot(d, shape.axes[2]));
  return detail::SegmentMissesBox(localFrom, localD, shape.half + radius);
}

// Inlined into the sweeps, so that the box turned away at once costs no call.
[[gnu::always_inline]] inline bool CollisionGrid::Meets(const Shape& shape, glm::vec3 from,
                                                        glm::vec3 d, float radius, bool winsTies,
                                                        float& best, glm::vec3& normal,
                                                        float& depth) {
  float t;
  const glm::vec3 offset = from - shape.center;
  if (shape.kind == Shape::Kind::Box) {
    // Into the box's frame: the axes are orthonormal, so the transpose inverts them.
    const glm::vec3 localFrom(glm::dot(offset, shape.axes[0]), glm::dot(offset, shape.axes[1]),
                              glm::dot(offset, shape.axes[2]));
    const glm::vec3 localD(glm::dot(d, shape.axes[0]), glm::dot(d, shape.axes[1]),
                           glm::dot(d, shape.axes[2]));
    if (detail::SegmentMissesBox(localFrom, localD, shape.half + radius)) return false;
    glm::vec3 local;
    float inside;
    if (!detail::SegmentBox(localFrom, localD, shape.half + radius, t, local, inside) || t > best ||
        (t == best && !winsTies))
      return false;
    normal = shape.axes * local;
    depth = inside;
  } else {
    glm::vec3 out;
    float inside;
    if (!detail::SegmentBall(offset, d, shape.half.x + radius, t, out, inside) || t > best ||
        (t == best && !winsTies))
      return false;
    normal = out;
    depth = inside;
  }
  best = t;
  return true;
}

inline void CollisionGrid::Report(glm::vec3 from, glm::vec3 d, float best, glm::vec3 normal,
                                  float depth, int shape, Hit& hit) const {
  hit.fraction = best;
  // One that starts inside is put back on the surface.
  hit.point = from + d * best + normal * depth;
  hit.normal = normal;
  hit.shape = shape;
  hit.target = shapes[static_cast<size_t>(shape)].target;
}

inline bool CollisionGrid::SweepNearby(glm::vec3 from, glm::vec3 to, float radius, uint32_t mask,
                                       const ClearanceMap::Nearby& nearby, Hit& hit) const {
  const glm::vec3 d = to - from;
  // The same bounds as the cells' walk turns shapes away by, so that both find the same.
  const glm::vec3 low = glm::min(from, to) - radius, high = glm::max(from, to) + radius;
  float best = 2, depth = 0;
  glm::vec3 normal(0);
  int met = -1;
  for (int k = 0; k < nearby.count; ++k) {
    const int number = nearby.shapes[k];
    const Filed& bounds = shapeBounds[static_cast<size_t>(number)];
    const Shape& shape = shapes[static_cast<size_t>(number)];
    // Every test that turns a shape away at once, and one branch on them all: most particles
    // listed here pass their building by, and a branch for each test would often guess wrong.
    const bool apart = (bounds.low.x > high.x) | (bounds.high.x < low.x) | (bounds.low.z > high.z) |
                       (bounds.high.z < low.z) | (bounds.low.y > high.y) | (bounds.high.y < low.y);
    if (apart | ((shape.layerBit & mask) == 0) | PassesBy(shape, from, d, radius)) continue;
    if (Meets(shape, from, d, radius, number < met, best, normal, depth)) met = number;
  }
  if (met < 0) return false;
  Report(from, d, best, normal, depth, met, hit);
  return true;
}

inline bool CollisionGrid::SweepShapes(glm::vec3 from, glm::vec3 to, float radius, uint32_t mask,
                                       Hit& hit) const {
  const glm::vec3 d = to - from;
  // Plain floats here: this runs for every particle near a shape.
  const float lowX = std::min(from.x, to.x) - radius, highX = std::max(from.x, to.x) + radius;
  const float lowZ = std::min(from.z, to.z) - radius, highZ = std::max(from.z, to.z) + radius;
  const float u0 = (lowX - origin.x) * inverseCell, u1 = (highX - origin.x) * inverseCell;
  const float v0 = (lowZ - origin.y) * inverseCell, v1 = (highZ - origin.y) * inverseCell;
  if (!(u1 >= 0 && v1 >= 0 && u0 < static_cast<float>(columns) && v0 < static_cast<float>(rows)))
    return false;
  const int i0 = u0 > 0 ? static_cast<int>(u0) : 0, j0 = v0 > 0 ? static_cast<int>(v0) : 0;
  const int i1 = std::min(columns - 1, static_cast<int>(u1));
  const int j1 = std::min(rows - 1, static_cast<int>(v1));
  const float lowY = std::min(from.y, to.y) - radius, highY = std::max(from.y, to.y) + radius;
  float best = 2;
  float bestDepth = 0;
  glm::vec3 bestNormal(0);
  int bestShape = -1;
  const bool severalCells = i1 > i0 || j1 > j0;
  for (int j = j0; j <= j1; ++j) {
    // The cells of a row lie one after another: their shapes make one run.
    const size_t row = static_cast<size_t>(j) * static_cast<size_t>(columns);
    const uint32_t end = cellStart[row + static_cast<size_t>(i1) + 1];
    for (uint32_t k = cellStart[row + static_cast<size_t>(i0)]; k < end; ++k) {
      const Filed& filed = cellShapes[k];
      if (filed.low.x > highX || filed.high.x < lowX || filed.low.z > highZ ||
          filed.high.z < lowZ || filed.low.y > highY || filed.high.y < lowY)
        continue;
      // A shape in several of the cells looked at is tested in the first of them only: the one
      // holding the low corner of where its bounds and the segment's overlap.
      if (severalCells) {
        const int firstI =
            std::max(i0, static_cast<int>((std::max(lowX, filed.low.x) - origin.x) * inverseCell));
        const int firstJ =
            std::max(j0, static_cast<int>((std::max(lowZ, filed.low.z) - origin.y) * inverseCell));
        if (firstI != filed.column || firstJ != j) continue;
      }
      const uint32_t s = filed.shape;
      const Shape& shape = shapes[s];
      if ((shape.layerBit & mask) != 0 &&
          Meets(shape, from, d, radius, static_cast<int>(s) < bestShape, best, bestNormal,
                bestDepth))
        bestShape = static_cast<int>(s);
    }
  }
  if (bestShape < 0) return false;
  Report(from, d, best, bestNormal, bestDepth, bestShape, hit);
  return true;
}

inline bool CollisionGrid::HitGroundFrom(size_t first, glm::vec3 position, float radius,
                                         uint32_t mask, Hit& hit) const {
  for (size_t g = first; g < grounds.size(); ++g) {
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

inline bool CollisionGrid::HitGround(glm::vec3 position, float radius, uint32_t mask,
                                     Hit& hit) const {
  return HitGroundFrom(0, position, radius, mask, hit);
}

}  // namespace cf
