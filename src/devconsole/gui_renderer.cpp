/*
 * Turns the layout library's draw lists into one shared set of vertices, indices and batches,
 * which `Draw` then submits as often as needed until the next `Convert`.
 */
#include "devconsole/gui_renderer.h"

#include <imgui.h>

namespace cf {

namespace {

glm::vec4 Unpack(ImU32 color) {
  const ImVec4 c = ImGui::ColorConvertU32ToFloat4(color);
  return {c.x, c.y, c.z, c.w};
}

}  // namespace

void GuiRenderer::Convert(const ImDrawData& data, float screenHeight) {
  vertices.clear();
  indices.clear();
  batches.clear();
  for (int l = 0; l < data.CmdListsCount; ++l) {
    const ImDrawList& list = *data.CmdLists[l];
    // Each list numbers its vertices from zero, so its indices are shifted by those already
    // stored: after a list of 100 vertices, index 3 of the next becomes 103, plus the command's
    // own offset.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const ImDrawVert& vertex : list.VtxBuffer)
      vertices.push_back({.position = {vertex.pos.x, screenHeight - vertex.pos.y},
                          .color = Unpack(vertex.col),
                          .uv = {vertex.uv.x, vertex.uv.y}});
    for (const ImDrawCmd& command : list.CmdBuffer) {
      if (command.UserCallback || command.ElemCount == 0) continue;
      const ImVec4& clip = command.ClipRect;  // left, top, right, bottom from the top left
      if (clip.z <= clip.x || clip.w <= clip.y) continue;
      OverlayBatch batch;
      batch.texture = command.TextureId ? static_cast<const Texture*>(command.TextureId) : nullptr;
      batch.firstIndex = static_cast<uint32_t>(indices.size());
      batch.indexCount = command.ElemCount;
      // The rectangle's origin becomes its bottom edge: on a screen 1080 high, a clip from 100 to
      // 300 down starts at 780 and is 200 high.
      batch.clip = Rect{clip.x, screenHeight - clip.w, clip.z - clip.x, clip.w - clip.y};
      for (unsigned i = 0; i < command.ElemCount; ++i)
        indices.push_back(base + command.VtxOffset + list.IdxBuffer[command.IdxOffset + i]);
      batches.push_back(batch);
    }
  }
}

void GuiRenderer::Draw() const {
  if (!batches.empty()) Graphics::DrawOverlay(vertices, indices, batches);
}

}  // namespace cf
