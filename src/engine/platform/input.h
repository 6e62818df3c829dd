#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/engine.h"

namespace cf {

/// The pointer: the mouse, or the fingers on a touch screen, as one. Positions are in pixels of
/// the drawing surface from its bottom left. The host queues what happened between frames; the
/// engine's input phase turns it into this frame's state, so a test queues touches and steps
/// exact frames. Reached as `Input::Of(engine)`; main thread only.
class Input {
 public:
  explicit Input(Engine& engine);

  static Input& Of(Engine& engine) { return engine.Static<Input>(); }

  // The host's side ------------------------------------------------------------------------------

  /// A finger touched (or the button went down) at `position`; `touchCount` fingers are down now.
  /// While the pointer is already down, only the count changes.
  void QueueDown(glm::vec2 position, int touchCount = 1);
  void QueueMove(glm::vec2 position);
  /// A finger left (or the button went up); `touchCount` fingers remain down. The pointer goes up,
  /// at `position`, when none remains.
  void QueueUp(glm::vec2 position, int touchCount = 0);

  // This frame ----------------------------------------------------------------------------------

  glm::vec2 Position() const { return position; }
  /// How far the pointer moved since the last frame, in pixels.
  glm::vec2 Delta() const { return delta; }
  /// Down now.
  bool IsHeld() const { return held; }
  /// Went down during the last frame.
  bool WasPressed() const { return pressed; }
  /// Went up during the last frame.
  bool WasReleased() const { return released; }
  /// Fingers down now; the most fingers that were down at once since the pointer went down, while
  /// it stays down, is `MaxTouchCount`. A mouse counts its left button as one finger and its right
  /// button as two.
  int TouchCount() const { return touchCount; }
  int MaxTouchCount() const { return maxTouchCount; }

 private:
  enum class Kind { Down, Move, Up };
  struct Queued {
    Kind kind;
    glm::vec2 position;
    int touchCount;
  };
  void BeginFrame();

  std::vector<Queued> queue;
  glm::vec2 position{0};
  glm::vec2 delta{0};
  bool held = false;
  bool pressed = false;
  bool released = false;
  int touchCount = 0;
  int maxTouchCount = 0;
};

}  // namespace cf
