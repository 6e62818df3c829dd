#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/overlay.h"

struct ImDrawData;

namespace cf {

/// Draws the console's geometry over the screen with the engine's overlay drawing: each of the
/// frame's draw lists becomes batches clipped to their rectangles, flipped from the top-left
/// origin of the console's layout to the screen's bottom-left one. Texture ids are the engine
/// textures to sample.
class GuiRenderer {
 public:
  /// Turns the geometry into overlay vertices, indices and batches; kept for `Draw`.
  void Convert(const ImDrawData& data, float screenHeight);
  /// Draws what `Convert` made; nothing without a GPU.
  void Draw() const;

  const std::vector<OverlayVertex>& Vertices() const { return vertices; }
  const std::vector<OverlayBatch>& Batches() const { return batches; }

 private:
  std::vector<OverlayVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<OverlayBatch> batches;
};

}  // namespace cf
