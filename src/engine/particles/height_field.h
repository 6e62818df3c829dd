#pragma once

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace cf {

/// Ground heights sampled on a square grid over X and Z, for particles to roll on: a lookup is a
/// few multiplications, where a ray into the ground's triangles would walk a tree. Between
/// samples the height is blended bilinearly; a cell with a corner off the ground (no triangle
/// below it) has no ground.
class HeightField {
 public:
  /// Samples world-space triangles (three indices each) every `cellSize` metres, keeping the
  /// highest surface where triangles overlap.
  static HeightField FromTriangles(std::span<const glm::vec3> vertices,
                                   std::span<const uint32_t> indices, float cellSize);
  /// A field of `columns` × `rows` samples from `origin` (X and Z), heights row by row (Z major).
  HeightField(glm::vec2 origin, float cellSize, int columns, int rows, std::vector<float> heights);
  HeightField() = default;

  /// What a lookup reads, copied out so that a loop storing floats may keep it in registers.
  struct Lookup {
    glm::vec2 origin{0};
    float inverseCell = 1;
    int columns = 0;
    int rows = 0;
    const float* heights = nullptr;

    /// The ground's height and upward normal below (x, z); false where there is none.
    bool Sample(float x, float z, float& height, glm::vec3& normal) const {
      const float u = (x - origin.x) * inverseCell, v = (z - origin.y) * inverseCell;
      if (!(u >= 0 && v >= 0)) return false;
      const int i = static_cast<int>(u), j = static_cast<int>(v);
      if (i >= columns - 1 || j >= rows - 1) return false;
      return Blend(i, j, u - static_cast<float>(i), v - static_cast<float>(j), height, normal);
    }
    /// Where (x, z) lies on the field: the index of the low corner of its cell, and where in the
    /// cell it lies; false off the field (no cell has it), and then index 0 and fractions 0. The
    /// arithmetic of a sample apart from its reads, so that a loop over many particles can do it
    /// several at a time.
    bool Locate(float x, float z, uint32_t& at, float& fu, float& fv) const {
      const float u = (x - origin.x) * inverseCell, v = (z - origin.y) * inverseCell;
      const bool on = (u >= 0) & (v >= 0) & (u < static_cast<float>(columns - 1)) &
                      (v < static_cast<float>(rows - 1));
      const int i = on ? static_cast<int>(u) : 0, j = on ? static_cast<int>(v) : 0;
      at = static_cast<uint32_t>(j) * static_cast<uint32_t>(columns) + static_cast<uint32_t>(i);
      fu = on ? u - static_cast<float>(i) : 0;
      fv = on ? v - static_cast<float>(j) : 0;
      return on;
    }
    /// Whether the field has a cell at all: else Locate finds none, and reads at index 0 would
    /// leave it.
    bool HasCells() const { return columns >= 2 && rows >= 2; }

    /// The height and upward normal between four samples (h00 at the low corner, h10 along X,
    /// h01 along Z) at fractions (fu, fv) of a cell; false where a corner is off the ground.
    /// No branch: the choice below compiles to a select, and loops over it run several at once.
    static bool Blend(float h00, float h10, float h01, float h11, float fu, float fv,
                      float inverseCell, float& height, glm::vec3& normal) {
      const float bottom = h00 + (h10 - h00) * fu, top = h01 + (h11 - h01) * fu;
      height = bottom + (top - bottom) * fv;
      const float slopeX = ((h10 - h00) + ((h11 - h01) - (h10 - h00)) * fv) * inverseCell;
      const float slopeZ = (top - bottom) * inverseCell;
      // (-slopeX, 1, -slopeZ) made unit length; on gentle ground a series does it without a root.
      const float tilt = slopeX * slopeX + slopeZ * slopeZ;
      const float scale =
          tilt < 0.01f ? 1 - tilt * (0.5f - 0.375f * tilt) : 1 / std::sqrt(1 + tilt);
      normal = glm::vec3(-slopeX * scale, scale, -slopeZ * scale);
      // A corner off the ground drags the blend far below any real height.
      return height > kNone * 1e-3f;
    }

   private:
    bool Blend(int i, int j, float fu, float fv, float& height, glm::vec3& normal) const {
      const float* row = heights + static_cast<size_t>(j) * static_cast<size_t>(columns) + i;
      return Blend(row[0], row[1], row[columns], row[columns + 1], fu, fv, inverseCell, height,
                   normal);
    }
  };
  Lookup Look() const { return {origin, inverseCell, columns, rows, heights.data()}; }

  /// The ground's height and upward normal below (x, z); false where there is none.
  bool Sample(float x, float z, float& height, glm::vec3& normal) const {
    return Look().Sample(x, z, height, normal);
  }

  glm::vec2 Origin() const { return origin; }
  float CellSize() const { return cellSize; }
  int Columns() const { return columns; }
  int Rows() const { return rows; }

  /// Marks a sample with no ground under it.
  static constexpr float kNone = -1e30f;

 private:
  glm::vec2 origin{0};
  float cellSize = 1;
  float inverseCell = 1;
  int columns = 0;
  int rows = 0;
  std::vector<float> heights;
};

}  // namespace cf
