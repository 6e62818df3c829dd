#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace cf {

/// The keys that the engine tells apart: those that editing text and the staff console need.
enum class Key {
  Backquote,
  Backspace,
  Delete,
  Enter,
  Escape,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
};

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
  /// A key went down or up.
  void QueueKey(Key key, bool down);
  /// Text typed, as UTF-8 (one character or a composed run).
  void QueueText(std::string_view utf8);
  /// The wheel turned: lines up (positive) or down.
  void QueueScroll(float lines);

  // This frame ----------------------------------------------------------------------------------

  /// One key going down or up, in the order they came.
  struct KeyChange {
    Key key;
    bool down;
  };

  glm::vec2 Position() const { return Shown().position; }
  /// How far the pointer moved since the last frame, in pixels.
  glm::vec2 Delta() const { return Shown().delta; }
  /// Down now.
  bool IsHeld() const { return Shown().held; }
  /// Went down during the last frame.
  bool WasPressed() const { return Shown().pressed; }
  /// Went up during the last frame.
  bool WasReleased() const { return Shown().released; }
  /// Fingers down now; the most fingers that were down at once since the pointer went down, while
  /// it stays down, is `MaxTouchCount`. A mouse counts its left button as one finger and its right
  /// button as two.
  int TouchCount() const { return Shown().touchCount; }
  int MaxTouchCount() const { return Shown().maxTouchCount; }
  /// The keys that went down or up during the last frame.
  const std::vector<KeyChange>& KeyChanges() const { return Shown().keyChanges; }
  /// Whether `key` went down during the last frame.
  bool WasKeyPressed(Key key) const;
  /// The text typed during the last frame, as UTF-8.
  const std::string& TypedText() const { return Shown().typed; }
  /// Lines the wheel turned during the last frame, up positive.
  float Scroll() const { return Shown().scroll; }

  // Capture --------------------------------------------------------------------------------------

  /// What one frame's input is.
  struct State {
    glm::vec2 position{0};
    glm::vec2 delta{0};
    bool held = false;
    bool pressed = false;
    bool released = false;
    int touchCount = 0;
    int maxTouchCount = 0;
    std::vector<KeyChange> keyChanges;
    std::string typed;
    float scroll = 0;
  };
  /// Keeps the pointer, the keys and the text for one reader (a panel over the whole game), from
  /// this frame on until released: everyone else reads the pointer as up where it is, and no
  /// keys, text or wheel.
  void SetCaptured(bool capture) { captured = capture; }
  bool IsCaptured() const { return captured; }
  /// This frame's input as it came, captured or not: for the reader that captured it.
  const State& Uncaptured() const { return now; }

 private:
  enum class Kind { Down, Move, Up };
  struct Queued {
    Kind kind;
    glm::vec2 position;
    int touchCount;
  };
  void BeginFrame();

  const State& Shown() const { return captured ? idle : now; }

  std::vector<Queued> queue;
  std::vector<KeyChange> queuedKeys;
  std::string queuedText;
  float queuedScroll = 0;
  State now;
  State idle;  ///< What others read while the input is captured: the pointer up where it is.
  bool captured = false;
};

}  // namespace cf
