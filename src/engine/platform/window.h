#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/device.h"

namespace cf {

class Input;
class Screen;

/// A window, or a GPU context, that cannot be had. Its message is one line that says what to do.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string title = "Cinderfall";
  int width = 540;  ///< Window size in points; portrait by default.
  int height = 960;
  bool resizable = true;
  bool hidden = false;  ///< Not shown (tests and playtests draw and read back).
  int samples = 4;      ///< Multisampling of the surface; fewer, then none, when refused.
  bool vsync = false;   ///< The engine's frame pacer keeps the rate; vsync would add latency.
};

/// What the window saw since it was last polled.
struct WindowEvents {
  bool quit = false;  ///< Window closed, SIGINT or SIGTERM.
  bool focusGained = false;
  bool focusLost = false;
  bool minimised = false;  ///< Went out of sight.
  bool restored = false;   ///< Came back into sight.
  bool resized = false;
};

/// The game's window with its OpenGL ES 3.0 context, current on the main thread while the window
/// lives. `SDL_VIDEODRIVER=offscreen` gives one with no display, drawn by the software renderer.
class Window {
 public:
  /// Opens the window; throws PlatformError when there is no display or no OpenGL ES 3.0.
  explicit Window(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The drawing surface in pixels (larger than `Size` on a HiDPI display).
  glm::ivec2 DrawableSize() const;
  /// The window in points.
  glm::ivec2 Size() const;
  /// Samples a pixel of the surface has: 0 without multisampling.
  int Samples() const { return samples; }
  bool IsMinimised() const;

  /// Takes the pending events: pointer and touches go to `input`, the surface's size to `screen`.
  WindowEvents Poll(Input& input, Screen& screen);
  /// Sleeps until an event comes or `timeoutMilliseconds` pass; for a window out of sight.
  void WaitForEvents(int timeoutMilliseconds);
  /// Shows what was drawn.
  void Swap();
  /// Resizes to a size in pixels of the surface (the screen's asked-for resolution).
  void SetDrawableSize(glm::ivec2 pixels);

  /// The device facts that the window can tell: density, surface size, safe area.
  void FillDeviceInfo(DeviceInfo& device) const;

 private:
  struct State;
  std::unique_ptr<State> state;
  int samples = 0;
};

}  // namespace cf
