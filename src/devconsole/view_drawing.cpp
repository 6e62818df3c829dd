/*
 * Draws a tree of view rows with ImGui and builds rich text on ImGui's draw list. DrawItem applies
 * a row's indent and DrawRow picks the drawing by kind; an open category leads back into DrawItem
 * for its children. Handlers are queued in the actions instead of run, so none can rebuild the
 * tree during the walk. Rich text becomes lines of runs that are both measured and painted, so the
 * space taken matches what is drawn.
 */
#include "devconsole/view_drawing.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/ui/rich_text.h"

namespace cf {

namespace {

/// A piece of one line of rich text in one look.
struct Run {
  std::string text;
  float size = 0;
  ImU32 color = 0;
};

/// The lines of rich text, each a list of runs, at the current font size and text colour.
std::vector<std::vector<Run>> Layout(std::string_view text) {
  TextStyle base;
  base.size = ImGui::GetFontSize();
  const ImVec4 color = ImGui::GetStyleColorVec4(ImGuiCol_Text);
  base.color = {color.x, color.y, color.z, color.w};
  // Starting with one line keeps lines.back() valid, and empty text still takes the height of one
  // line.
  std::vector<std::vector<Run>> lines(1);
  for (const TextItem& item : ParseRichText(text, base, true, nullptr)) {
    if (item.kind == TextItem::Kind::LineBreak) {
      lines.emplace_back();
      continue;
    }
    if (item.kind != TextItem::Kind::Character) continue;
    // GetColorU32 also multiplies in the style's global alpha, so rich text fades together with
    // other widgets.
    const ImU32 look = ImGui::GetColorU32(
        ImVec4(item.style.color.r, item.style.color.g, item.style.color.b, item.style.color.a));
    std::vector<Run>& line = lines.back();
    // A new run starts only where size or colour changes: "ab" followed by a red "c" gives two
    // runs, not three.
    if (line.empty() || line.back().size != item.style.size || line.back().color != look)
      line.push_back({.size = item.style.size, .color = look});
    // Holds up to four UTF-8 bytes and the terminating zero that the append relies on.
    char bytes[5];
    line.back().text += ImTextCharToUtf8(bytes, static_cast<unsigned>(item.code));
  }
  // Rows stand apart already: blank lines at the end would only widen the gap.
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

// The tallest run sets the height, and a line without runs takes the current font size. Half the
// item spacing is added below.
float LineHeight(const std::vector<Run>& line) {
  float size = 0;
  for (const Run& run : line) size = std::max(size, run.size);
  return (size > 0 ? size : ImGui::GetFontSize()) + ImGui::GetStyle().ItemSpacing.y / 2;
}

float RunWidth(const Run& run) {
  return ImGui::GetFont()
      ->CalcTextSizeA(run.size, FLT_MAX, 0, run.text.data(), run.text.data() + run.text.size())
      .x;
}

ImVec2 SizeOf(const std::vector<std::vector<Run>>& lines) {
  ImVec2 size(0, 0);
  for (const std::vector<Run>& line : lines) {
    float width = 0;
    for (const Run& run : line) width += RunWidth(run);
    size.x = std::max(size.x, width);
    size.y += LineHeight(line);
  }
  return size;
}

void Paint(const std::vector<std::vector<Run>>& lines, ImVec2 at) {
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  for (const std::vector<Run>& line : lines) {
    const float height = LineHeight(line);
    float x = at.x;
    // With runs of size 24 and 16 and a vertical spacing of 4, the height is 24 + 2 = 26. The
    // large run starts at 26 - 24 - 2 = 0 and the small one at 26 - 16 - 2 = 8, so both end at 24.
    for (const Run& run : line) {
      // Runs of one line share a baseline near the bottom of the line.
      const float y = at.y + height - run.size - ImGui::GetStyle().ItemSpacing.y / 2;
      draw.AddText(ImGui::GetFont(), run.size, ImVec2(x, y), run.color, run.text.data(),
                   run.text.data() + run.text.size());
      x += RunWidth(run);
    }
    at.y += height;
  }
}

/// Keeps where the last item of the layout was drawn, in screen pixels from the bottom left.
void RecordPlace(ViewItem& item, float screenHeight) {
  // ImGui reports the item submitted last, so this must run before another item is added. ImGui's
  // y grows downwards: on a screen 1080 high, an item from y 100 to 130 is stored with y 1080 -
  // 130 = 950 and height 30.
  const ImVec2 low = ImGui::GetItemRectMin();
  const ImVec2 high = ImGui::GetItemRectMax();
  item.drawnAt = Rect{low.x, screenHeight - high.y, high.x - low.x, high.y - low.y};
}

void DrawItem(ViewItem& item, float screenHeight, ViewActions& actions);
void DrawRow(ViewItem& item, float screenHeight, ViewActions& actions);

void DrawCategory(ViewItem& item, float screenHeight, ViewActions& actions) {
  // A fold changed from code is forced on ImGui for one frame, and the exchange clears the flag.
  // Otherwise the stored state applies only when the node appears; forcing it each frame would
  // undo the user's clicks.
  ImGui::SetNextItemOpen(!item.collapsed, std::exchange(item.foldChanged, false)
                                              ? ImGuiCond_Always
                                              : ImGuiCond_Appearing);
  const bool opened = ImGui::TreeNodeEx(
      item.label.c_str(), ImGuiTreeNodeFlags_Framed | ImGuiTreeNodeFlags_SpanAvailWidth);
  // Recorded before the children are drawn, since each of them would become the last item.
  RecordPlace(item, screenHeight);
  item.collapsed = !opened;
  // A closed node pushed nothing onto ImGui's tree stack, so it must return without reaching
  // TreePop.
  if (!opened) return;
  for (size_t i = 0; i < item.children.size(); ++i) {
    // The index keeps widget ids apart when siblings share a label.
    ImGui::PushID(static_cast<int>(i));
    DrawItem(*item.children[i], screenHeight, actions);
    ImGui::PopID();
  }
  ImGui::TreePop();
}

void DrawTextInput(ViewItem& item, float screenHeight, ViewActions& actions) {
  // Inputs line up in a column at 40% of the width, or after a longer label.
  const float start = ImGui::GetCursorPosX();
  // With 500 pixels available the input starts 200 in; a label 230 wide with a spacing of 8 moves
  // it to 238.
  const float column =
      std::max(ImGui::GetContentRegionAvail().x * 0.4f,
               ImGui::CalcTextSize(item.label.c_str()).x + ImGui::GetStyle().ItemSpacing.x);
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(item.label.c_str());
  ImGui::SameLine(start + column);
  // A tiny negative width stretches the input to the right edge.
  ImGui::SetNextItemWidth(-FLT_MIN);
  // The flag only filters typed characters, so an incomplete number such as "1e" can still reach
  // the handler.
  const ImGuiInputTextFlags flags = item.numeric ? ImGuiInputTextFlags_CharsScientific : 0;
  const bool changed = ImGui::InputText("##input", &item.text, flags);
  RecordPlace(item, screenHeight);
  // The handler and the text are copied, so the queued edit still works if an earlier action has
  // destroyed this row.
  if (changed && item.onEdit)
    actions.push_back([edit = item.onEdit, text = item.text] { edit(text); });
}

void DrawItem(ViewItem& item, float screenHeight, ViewActions& actions) {
  const float indent = static_cast<float>(item.indent) * ImGui::GetStyle().IndentSpacing;
  // ImGui takes an indent of 0 as its default step, not as none, so zero must skip the call.
  if (indent > 0) ImGui::Indent(indent);
  DrawRow(item, screenHeight, actions);
  if (indent > 0) ImGui::Unindent(indent);
}

void DrawRow(ViewItem& item, float screenHeight, ViewActions& actions) {
  switch (item.kind) {
    case ViewItem::Kind::Category:
      DrawCategory(item, screenHeight, actions);
      break;
    case ViewItem::Kind::Checkbox: {
      bool checked = item.checked;
      const bool changed = ImGui::Checkbox(item.label.c_str(), &checked);
      RecordPlace(item, screenHeight);
      if (changed) {
        // Stored at once, so the next frame shows the new state even if no handler rebuilds the
        // view.
        item.checked = checked;
        if (item.onToggle)
          actions.push_back([toggle = item.onToggle, checked] { toggle(checked); });
      }
      break;
    }
    case ViewItem::Kind::TextInput:
      DrawTextInput(item, screenHeight, actions);
      break;
    case ViewItem::Kind::Text:
      RichText(item.label);
      RecordPlace(item, screenHeight);
      break;
    case ViewItem::Kind::Button: {
      const bool pressed = RichButton(item.label);
      RecordPlace(item, screenHeight);
      if (pressed && item.onClick) actions.push_back(item.onClick);
      break;
    }
  }
}

}  // namespace

void DrawViewItems(ViewItem& root, float screenHeight, ViewActions& actions) {
  for (size_t i = 0; i < root.children.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    DrawItem(*root.children[i], screenHeight, actions);
    ImGui::PopID();
  }
}

ImVec2 RichTextSize(std::string_view text) { return SizeOf(Layout(text)); }

void RichText(std::string_view text) {
  const std::vector<std::vector<Run>> lines = Layout(text);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  Paint(lines, at);
  // Text on the draw list takes no layout space. The dummy reserves it and becomes the last item,
  // whose rectangle RecordPlace then reads.
  ImGui::Dummy(SizeOf(lines));
}

bool RichButton(std::string_view label) {
  const std::vector<std::vector<Run>> lines = Layout(label);
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  const ImVec2 text = SizeOf(lines);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  // The button's own label is fixed, so the id comes from the rich label; equal labels still need
  // different ids from the caller.
  ImGui::PushID(label.data(), label.data() + label.size());
  const bool pressed =
      ImGui::Button("##button", ImVec2(text.x + 2 * padding.x, text.y + 2 * padding.y));
  ImGui::PopID();
  // Painted after the button so the text lies over its frame. Painting adds no item, so the button
  // remains the last one for RecordPlace.
  Paint(lines, ImVec2(at.x + padding.x, at.y + padding.y));
  return pressed;
}

}  // namespace cf
