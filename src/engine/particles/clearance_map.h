#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace cf {

/// Fine squares over X and Z, each counting the shapes whose footprint (the shape seen from above,
/// not its bounding box) comes within Clearance() of it. A particle in a clear square that moves
/// less than that, radius included, meets no shape: one bit answers for most particles, before
/// any list of shapes is read. Each square also keeps the numbers of the first two shapes it
/// counts, so that a particle near one or two tests those alone. A moved shape is taken off and
/// put back, not the whole map redone.
class ClearanceMap {
 public:
  /// Shape numbers a square keeps; shapes numbered from kNoShape on are only counted.
  static constexpr int kSlots = 2;
  static constexpr uint16_t kNoShape = 0xFFFF;
  /// The shapes near a square, when it keeps them all.
  struct Nearby {
    int count = -1;  ///< -1 when the square counts more shapes than it keeps.
    uint16_t shapes[kSlots] = {kNoShape, kNoShape};
  };

  /// Clears the map to cover footprints between `low` and `high`, in squares of `cellSize`.
  void Reset(glm::vec2 low, glm::vec2 high, float cellSize, float clearance);
  /// Whether footprints between `low` and `high` lie within what the map covers.
  bool Covers(glm::vec2 low, glm::vec2 high) const {
    return low.x >= coveredLow.x && low.y >= coveredLow.y && high.x <= coveredHigh.x &&
           high.y <= coveredHigh.y;
  }
  /// Counts one footprint in (`change` 1) or out (-1) of the squares near it: the sum of the
  /// segments from -axis[k] to axis[k] around `center` (a box's half axes seen from above),
  /// widened by `round` (a ball's radius), for shape number `shape`. A square counted full stays
  /// so: the safe side.
  void MarkFootprint(glm::vec2 center, const glm::vec2 (&axis)[3], float round, int change,
                     uint32_t shape);

  /// What a look reads, copied out so that a loop storing floats may keep it in registers.
  struct Lookup {
    glm::vec2 origin{0};
    float inverseCell = 1;
    float limitU = 0, limitV = 0;  ///< Columns and rows, as floats for the bounds test.
    float clearance = 0;
    uint32_t words = 0;
    const uint64_t* bits = nullptr;
    uint32_t columns = 0;
    const uint8_t* counts = nullptr;
    const uint16_t* slots = nullptr;

    /// Whether the square holding (x, z) is clear; off the map every square is. Off the map it
    /// still reads the first word, so that a loop over many particles takes no branch here.
    bool IsClear(float x, float z) const {
      const float u = (x - origin.x) * inverseCell, v = (z - origin.y) * inverseCell;
      const bool on = (u >= 0) & (v >= 0) & (u < limitU) & (v < limitV);
      const uint32_t i = on ? static_cast<uint32_t>(u) : 0, j = on ? static_cast<uint32_t>(v) : 0;
      return !on | (((bits[j * words + (i >> 6)] >> (i & 63)) & 1) == 0);
    }
    /// Asks the memory for what Near will read at (x, z). The shape numbers are too many to stay
    /// cached, and a loop over the particles near shapes would otherwise wait on each one.
    /// Inlined at once: left a call, it is taken for one without effect and dropped.
    [[gnu::always_inline]] void Prefetch(float x, float z) const {
      const float u = (x - origin.x) * inverseCell, v = (z - origin.y) * inverseCell;
      if (!(u >= 0 && v >= 0 && u < limitU && v < limitV)) return;
      const size_t square =
          static_cast<size_t>(static_cast<uint32_t>(v)) * columns + static_cast<uint32_t>(u);
      __builtin_prefetch(counts + square);
      __builtin_prefetch(slots + square * kSlots);
    }
    /// The shapes whose footprints come within the clearance of the square holding (x, z).
    Nearby Near(float x, float z) const {
      const float u = (x - origin.x) * inverseCell, v = (z - origin.y) * inverseCell;
      if (!(u >= 0 && v >= 0 && u < limitU && v < limitV)) return {0, {kNoShape, kNoShape}};
      const size_t square =
          static_cast<size_t>(static_cast<uint32_t>(v)) * columns + static_cast<uint32_t>(u);
      const uint16_t* kept = slots + square * kSlots;
      const int filled = (kept[0] != kNoShape ? 1 : 0) + (kept[1] != kNoShape ? 1 : 0);
      // Every shape counted is kept only when the two numbers agree.
      if (counts[square] != filled) return {};
      return {filled, {kept[0], kept[1]}};
    }
  };
  Lookup Look() const {
    // A map never reset has no bits: a clear word stands in for the one IsClear reads.
    static constexpr uint64_t kNoBits = 0;
    return {origin,
            inverseCell,
            static_cast<float>(columns),
            static_cast<float>(rows),
            clearance,
            words,
            bits.empty() ? &kNoBits : bits.data(),
            static_cast<uint32_t>(columns),
            near.data(),
            slots.data()};
  }

  /// Metres around a clear square in which no footprint lies.
  float Clearance() const { return clearance; }

 private:
  glm::vec2 origin{0};
  float cellSize = 1;
  float inverseCell = 1;
  float clearance = 0;
  int columns = 0;
  int rows = 0;
  glm::vec2 coveredLow{0}, coveredHigh{0};
  std::vector<uint8_t> near;   ///< Per square, row by row: footprints near it.
  uint32_t words = 0;          ///< 64-bit words per row of bits.
  std::vector<uint64_t> bits;  ///< Per square, whether near counts any: what a look reads.
  /// Per square, kSlots shape numbers of those it counts, then kNoShape in the free slots:
  /// never one it does not count.
  std::vector<uint16_t> slots;
};

}  // namespace cf
