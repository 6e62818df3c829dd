#include "devconsole/console_gui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "devconsole/view_drawing.h"
#include "engine/assets/asset.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/font.h"

namespace cf {

namespace {

/// Keys the layout reads, as indices of its key table.
constexpr std::pair<ImGuiKey, Key> kKeys[] = {
    {ImGuiKey_Backspace, Key::Backspace}, {ImGuiKey_Delete, Key::Delete},
    {ImGuiKey_Enter, Key::Enter},         {ImGuiKey_KeyPadEnter, Key::Enter},
    {ImGuiKey_Escape, Key::Escape},       {ImGuiKey_Tab, Key::Tab},
    {ImGuiKey_LeftArrow, Key::Left},      {ImGuiKey_RightArrow, Key::Right},
    {ImGuiKey_UpArrow, Key::Up},          {ImGuiKey_DownArrow, Key::Down},
    {ImGuiKey_Home, Key::Home},           {ImGuiKey_End, Key::End},
    {ImGuiKey_PageUp, Key::PageUp},       {ImGuiKey_PageDown, Key::PageDown},
};

/// Text of 20 pixels on a 960-pixel-high screen, in proportion on others, within bounds that
/// stay readable and leave room for rows.
float FontSizeFor(glm::ivec2 screen) {
  return std::clamp(std::round(static_cast<float>(std::min(screen.y, screen.x * 2)) / 48.0f), 13.0f,
                    48.0f);
}

void ApplyStyle(float scale) {
  ImGuiStyle& style = ImGui::GetStyle();
  style = ImGuiStyle();
  ImGui::StyleColorsDark(&style);
  style.WindowRounding = 0;
  style.FrameRounding = 4;
  style.GrabRounding = 4;
  style.WindowBorderSize = 0;
  style.FramePadding = ImVec2(8, 5);
  style.ItemSpacing = ImVec2(8, 6);
  style.IndentSpacing = 14;
  style.ScrollbarSize = 12;
  style.Colors[ImGuiCol_WindowBg] = ImVec4(0.07f, 0.07f, 0.09f, 0.94f);
  style.Colors[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
  style.Colors[ImGuiCol_Header] = ImVec4(0.55f, 0.22f, 0.10f, 0.75f);
  style.Colors[ImGuiCol_HeaderHovered] = ImVec4(0.70f, 0.30f, 0.12f, 0.85f);
  style.Colors[ImGuiCol_HeaderActive] = ImVec4(0.80f, 0.36f, 0.14f, 1.0f);
  style.Colors[ImGuiCol_Button] = ImVec4(0.24f, 0.25f, 0.30f, 1.0f);
  style.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.70f, 0.30f, 0.12f, 1.0f);
  style.Colors[ImGuiCol_ButtonActive] = ImVec4(0.85f, 0.40f, 0.15f, 1.0f);
  style.Colors[ImGuiCol_CheckMark] = ImVec4(1.0f, 0.62f, 0.25f, 1.0f);
  style.Colors[ImGuiCol_FrameBg] = ImVec4(0.16f, 0.17f, 0.20f, 1.0f);
  style.Colors[ImGuiCol_FrameBgHovered] = ImVec4(0.24f, 0.25f, 0.30f, 1.0f);
  style.Colors[ImGuiCol_FrameBgActive] = ImVec4(0.30f, 0.31f, 0.37f, 1.0f);
  style.Colors[ImGuiCol_TextSelectedBg] = ImVec4(0.85f, 0.40f, 0.15f, 0.45f);
  style.Colors[ImGuiCol_NavHighlight] = ImVec4(1.0f, 0.62f, 0.25f, 1.0f);
  style.Colors[ImGuiCol_ScrollbarGrab] = ImVec4(0.35f, 0.36f, 0.42f, 1.0f);
  style.Colors[ImGuiCol_Separator] = ImVec4(0.30f, 0.31f, 0.36f, 1.0f);
  style.ScaleAllSizes(scale);
}

}  // namespace

ConsoleGui::ConsoleGui(Engine& owner) : engine(owner) {
  context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the console is written to disk
  io.LogFilename = nullptr;
  io.BackendPlatformName = "cinderfall";
  io.BackendRendererName = "cinderfall";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  for (const auto& [wanted, key] : kKeys) io.KeyMap[wanted] = static_cast<int>(key);
  FitToScreen(Screen::Of(engine).Size());
}

ConsoleGui::~ConsoleGui() {
  if (ImGui::GetCurrentContext() == context) ImGui::SetCurrentContext(nullptr);
  ImGui::DestroyContext(context);
}

void ConsoleGui::FitToScreen(glm::ivec2 screen) {
  const float wanted = FontSizeFor(screen);
  if (wanted == fontSize) return;
  fontSize = wanted;
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  ImFontConfig config;
  config.SizePixels = fontSize;
  if (std::filesystem::exists(Font::kDefaultFile))
    io.Fonts->AddFontFromFileTTF(Font::kDefaultFile, fontSize, &config);
  else
    io.Fonts->AddFontDefault(&config);
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  // The atlas's rows go top down and so do its texture coordinates: uploaded row for row, they
  // meet again.
  if (!atlas) atlas = engine.Static<Assets>().Add(std::make_unique<Texture2D>(width, height));
  atlas->Reinitialize(width, height);
  atlas->SetFilter(FilterMode::Point);
  atlas->SetPixels32(std::span(reinterpret_cast<const Color32*>(pixels),
                               static_cast<size_t>(width) * static_cast<size_t>(height)));
  atlas->Apply();
  io.Fonts->SetTexID(static_cast<Texture*>(atlas.Get()));
  ApplyStyle(fontSize / 13.0f);
}

void ConsoleGui::FeedInput() {
  ImGuiIO& io = ImGui::GetIO();
  const Input::State& input = Input::Of(engine).Uncaptured();
  const float height = io.DisplaySize.y;
  io.MousePos = ImVec2(input.position.x, height - input.position.y);
  // A press that came and went within one frame is held for this frame and let go at the next,
  // so that the layout sees it.
  if (releasePending) {
    io.MouseDown[0] = false;
    releasePending = false;
  } else if (input.pressed && !input.held) {
    io.MouseDown[0] = true;
    releasePending = true;
  } else {
    io.MouseDown[0] = input.held;
  }
  io.MouseWheel = input.scroll;
  // Keys likewise: one that went down and up within a frame is let go at the next.
  for (int key : std::exchange(keysToRelease, {})) io.KeysDown[key] = false;
  for (const Input::KeyChange& change : input.keyChanges)
    io.KeysDown[static_cast<int>(change.key)] = change.down;
  for (const Input::KeyChange& change : input.keyChanges) {
    const int key = static_cast<int>(change.key);
    if (change.down && !io.KeysDown[key]) {
      io.KeysDown[key] = true;
      keysToRelease.push_back(key);
    }
  }
  // The backquote opens and closes the console: it types nothing into it.
  std::string typed = input.typed;
  std::erase(typed, '`');
  // Keys go to an input of the view while one is being edited, else to the command line.
  if (io.WantTextInput) {
    if (!typed.empty()) io.AddInputCharactersUTF8(typed.c_str());
    return;
  }
  commandLine += typed;
  for (const Input::KeyChange& change : input.keyChanges) {
    if (!change.down) continue;
    if (change.key == Key::Backspace) {
      while (!commandLine.empty() && (commandLine.back() & 0xC0) == 0x80) commandLine.pop_back();
      if (!commandLine.empty()) commandLine.pop_back();
    } else if (change.key == Key::Escape) {
      commandLine.clear();
    } else if (change.key == Key::Enter && !commandLine.empty()) {
      enteredLine = std::exchange(commandLine, {});
    }
  }
}

void ConsoleGui::DrawCommandLine() const {
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const ImVec2 size(ImGui::GetContentRegionAvail().x, ImGui::GetFrameHeight());
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  draw.AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), ImGui::GetColorU32(ImGuiCol_FrameBg),
                     style.FrameRounding);
  const ImVec2 textAt(at.x + style.FramePadding.x, at.y + style.FramePadding.y);
  if (commandLine.empty()) {
    draw.AddText(textAt, ImGui::GetColorU32(ImGuiCol_TextDisabled),
                 "> type a row's name and Enter");
  } else {
    const std::string shown = "> " + commandLine + "_";
    draw.AddText(textAt, ImGui::GetColorU32(ImGuiCol_Text), shown.c_str());
  }
  ImGui::Dummy(size);
}

ConsoleGui::Outcome ConsoleGui::Frame(ViewBuilder& view, bool canGoBack) {
  ImGui::SetCurrentContext(context);
  ImGuiIO& io = ImGui::GetIO();
  Outcome outcome;
  const glm::ivec2 screen = glm::max(Screen::Of(engine).Size(), glm::ivec2(1));
  FitToScreen(screen);
  io.DisplaySize = ImVec2(static_cast<float>(screen.x), static_cast<float>(screen.y));
  io.DeltaTime = std::max(engine.Time().UnscaledDeltaTime(), 1e-4f);
  FeedInput();
  outcome.line = std::exchange(enteredLine, std::nullopt);
  view.OnFrame();
  view.RefreshIfDirty();

  ViewActions actions;
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin("Console", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  if (canGoBack) {
    outcome.back = ImGui::Button("< Back");
    ImGui::SameLine();
  }
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(view.Title().c_str());
  const float closeWidth = ImGui::CalcTextSize("Close").x + 2 * ImGui::GetStyle().FramePadding.x;
  ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - closeWidth);
  outcome.close = ImGui::Button("Close");
  ImGui::Separator();
  // The command line keeps the last row of the panel.
  ImGui::BeginChild("View", ImVec2(0, -ImGui::GetFrameHeightWithSpacing()));
  DrawViewItems(view.Root(), io.DisplaySize.y, actions);
  // A finger drags the rows: past the drag threshold the press scrolls and clicks nothing.
  if (ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
      ImGui::IsMouseDragging(ImGuiMouseButton_Left) && io.MouseDelta.y != 0) {
    ImGui::SetScrollY(ImGui::GetScrollY() - io.MouseDelta.y);
    if (ImGui::GetActiveID() != 0 && !ImGui::GetIO().WantTextInput) ImGui::ClearActiveID();
  }
  ImGui::EndChild();
  DrawCommandLine();
  ImGui::End();
  ImGui::Render();
  renderer.Convert(*ImGui::GetDrawData(), io.DisplaySize.y);

  for (const std::function<void()>& action : actions) {
    try {
      if (action) action();
    } catch (const std::exception& error) {
      engine.Logger().Error(std::string("Console: ") + error.what());
    }
  }
  return outcome;
}

}  // namespace cf
