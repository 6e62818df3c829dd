#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace cf {

/// Fine squares over X and Z, each counting the shapes whose footprint (the shape seen from above,
/// not its bounding box) comes within Clearance() of it. A particle in a clear square that moves
/// less than that, radius included, meets no shape: one bit answers for most particles, before
/// any list of shapes is read. Blocks of kBlock × kBlock squares count the shapes near them too,
/// and keep the numbers of the first two, so that a particle in a block near one or two tests
/// those alone: kept per block rather than per square, the numbers stay few enough to be cached.
/// A moved shape is taken off and put back, not the whole map redone.
class ClearanceMap {
 public:
  /// Shape numbers a block keeps; shapes numbered from kNoShape on are only counted.
  static constexpr int kSlots = 2;
  static constexpr uint16_t kNoShape = 0xFFFF;
  /// Squares along each side of a block.
  static constexpr uint32_t kBlock = 4;
  /// The footprints near a block of squares.
  struct Block {
    /// kSlots shape numbers of those it counts, then kNoShape in the free slots: never one it
    /// does not count.
    uint16_t shapes[kSlots] = {kNoShape, kNoShape};
    uint8_t count = 0;
  };
  /// The shapes near a block, when it keeps them all.
  struct Nearby {
    int count = -1;  ///< -1 when the block counts more shapes than it keeps.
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
  /// widened by `round` (a ball's radius), for shape number `shape`, and so for the blocks. A
  /// square or block counted full stays so: the safe side.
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
    uint32_t blockColumns = 0;
    const Block* blocks = nullptr;

    /// Whether the square holding (x, z) is clear; off the map every square is. Off the map it
    /// still reads the first word, so that a loop over many particles takes no branch here.
    bool IsClear(float x, float z) const {
      uint32_t word, bit;
      return !Locate(x, z, word, bit) | ClearAt(word, bit);
    }
    /// IsClear's arithmetic, apart from its read, so that a loop can do it for several particles
    /// at a time: whether (x, z) is on the map, and where its square's bit lies (word 0 off it).
    bool Locate(float x, float z, uint32_t& word, uint32_t& bit) const {
      const float u = (x - origin.x) * inverseCell, v = (z - origin.y) * inverseCell;
      const bool on = (u >= 0) & (v >= 0) & (u < limitU) & (v < limitV);
      const uint32_t i = on ? static_cast<uint32_t>(u) : 0, j = on ? static_cast<uint32_t>(v) : 0;
      word = j * words + (i >> 6);
      bit = i & 63;
      return on;
    }
    bool ClearAt(uint32_t word, uint32_t bit) const { return ((bits[word] >> bit) & 1) == 0; }
    /// Asks the memory for what Near will read at (x, z), so that a loop over the particles
    /// near shapes need not wait on each one. Inlined at once: left a call, it is taken for one
    /// without effect and dropped.
    [[gnu::always_inline]] void Prefetch(float x, float z) const {
      const float u = (x - origin.x) * inverseCell, v = (z - origin.y) * inverseCell;
      if (!(u >= 0 && v >= 0 && u < limitU && v < limitV)) return;
      __builtin_prefetch(blocks + BlockOf(u, v));
    }
    /// The shapes whose footprints come within the clearance of the block holding (x, z): all
    /// of those near its square, and perhaps a few more.
    Nearby Near(float x, float z) const;

   private:
    size_t BlockOf(float u, float v) const {
      return static_cast<size_t>(static_cast<uint32_t>(v) / kBlock) * blockColumns +
             static_cast<uint32_t>(u) / kBlock;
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
            static_cast<uint32_t>(blockColumns),
            blocks.data()};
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
  int blockColumns = 0;
  int blockRows = 0;
  std::vector<Block> blocks;  ///< Row by row.
};

inline ClearanceMap::Nearby ClearanceMap::Lookup::Near(float x, float z) const {
  const float u = (x - origin.x) * inverseCell, v = (z - origin.y) * inverseCell;
  if (!(u >= 0 && v >= 0 && u < limitU && v < limitV)) return {0, {kNoShape, kNoShape}};
  const Block& block = blocks[BlockOf(u, v)];
  const int filled = (block.shapes[0] != kNoShape ? 1 : 0) + (block.shapes[1] != kNoShape ? 1 : 0);
  // Every shape counted is kept only when the two numbers agree.
  if (block.count != filled) return {};
  return {filled, {block.shapes[0], block.shapes[1]}};
}

}  // namespace cf
