#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <span>

#include "engine/render/texture.h"

namespace cf {

/// One corner of flat geometry drawn over the cameras' image: its place in pixels of the screen
/// from the bottom left, its colour (straight alpha) and where it samples its texture.
struct OverlayVertex {
  glm::vec2 position{0};
  glm::vec4 color{1};
  glm::vec2 uv{0};
};

/// A run of triangles of one overlay draw that share a texture (null: plain white).
struct OverlayBatch {
  const Texture* texture = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;  ///< Three a triangle.
  /// The part of the screen, in pixels from the bottom left, that the batch may cover; none for
  /// all of it.
  std::optional<Rect> clip;
};

namespace Graphics {

/// Draws flat geometry over the screen with the engine's "ui" shader, blended over what is
/// there, one draw call a batch, in order. Counted in the frame's stats. Nothing without a GPU.
void DrawOverlay(std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices,
                 std::span<const OverlayBatch> batches);

}  // namespace Graphics

}  // namespace cf
