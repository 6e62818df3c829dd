#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "devconsole/console_view.h"
#include "devconsole/gui_renderer.h"
#include "engine/core/engine.h"
#include "engine/render/texture.h"

struct ImGuiContext;

namespace cf {

/// The console's immediate-mode layout for one engine: its context, its font atlas as an engine
/// texture, the engine's input fed to it each frame, and its geometry drawn over the screen.
class ConsoleGui {
 public:
  explicit ConsoleGui(Engine& engine);
  ~ConsoleGui();
  ConsoleGui(const ConsoleGui&) = delete;
  ConsoleGui& operator=(const ConsoleGui&) = delete;

  /// What the panel's own buttons asked for in a frame.
  struct Outcome {
    bool close = false;
    bool back = false;
    std::optional<std::string> line;  ///< A line entered on the command line.
  };
  /// Lays out one frame of the panel showing `view`, with this frame's input, and runs the
  /// handlers of the rows that were used.
  Outcome Frame(ViewBuilder& view, bool canGoBack);
  /// Draws the last frame's geometry over the screen.
  void Draw() const { renderer.Draw(); }
  /// The text size in pixels, chosen for the screen's height.
  float FontSize() const { return fontSize; }

 private:
  void FitToScreen(glm::ivec2 screen);
  void FeedInput();
  void DrawCommandLine() const;

  Engine& engine;
  ImGuiContext* context = nullptr;
  Ref<Texture2D> atlas;
  GuiRenderer renderer;
  float fontSize = 0;
  bool releasePending = false;             ///< A press that came and went within one frame.
  std::vector<int> keysToRelease;          ///< Keys that went down and up within the last frame.
  std::string commandLine;                 ///< What is typed on the command line so far.
  std::optional<std::string> enteredLine;  ///< A line ended with Enter this frame.
};

}  // namespace cf
