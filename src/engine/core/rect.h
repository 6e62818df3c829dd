#pragma once

#include <glm/vec2.hpp>

#include "engine/core/object.h"

namespace cf {

/// An axis-aligned rectangle: its lower-left corner and its size. Screen rectangles are in pixels
/// from the bottom left; texture rectangles in texels from the bottom-left texel.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  static void Describe(TypeBuilder<Rect>& type);

  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Size() const { return {width, height}; }
  glm::vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(glm::vec2 point) const {
    return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace cf
