/*
 * Collects what the host queues between frames and folds it, once per input phase, into the state
 * that readers see for that frame. BeginFrame swaps in keys and text, then replays the pointer
 * events in order over the last frame's state. The queues are emptied each time, so an event
 * counts in one frame.
 */
#include "engine/platform/input.h"

#include <algorithm>
#include <utility>

namespace cf {

Input::Input(Engine& engine) {
  engine.AddPhase(FramePhase::Input, 0, [this] { BeginFrame(); });
}

void Input::QueueDown(glm::vec2 at, int count) { queue.push_back({Kind::Down, at, count}); }
void Input::QueueMove(glm::vec2 at) { queue.push_back({Kind::Move, at, -1}); }
void Input::QueueUp(glm::vec2 at, int count) { queue.push_back({Kind::Up, at, count}); }

void Input::QueueKey(Key key, bool down) { queuedKeys.push_back({key, down}); }
void Input::QueueText(std::string_view utf8) { queuedText += utf8; }
void Input::QueueScroll(float lines) { queuedScroll += lines; }

bool Input::WasKeyPressed(Key key) const {
  const std::vector<KeyChange>& changes = KeyChanges();
  return std::any_of(changes.begin(), changes.end(),
                     [key](const KeyChange& change) { return change.key == key && change.down; });
}

void Input::BeginFrame() {
  State& s = now;
  s.keyChanges.swap(queuedKeys);
  queuedKeys.clear();
  s.typed.swap(queuedText);
  queuedText.clear();
  s.scroll = std::exchange(queuedScroll, 0.0f);

  const glm::vec2 before = s.position;
  s.pressed = s.released = false;
  // Cleared a frame after the release, so the release frame can still read the gesture's highest
  // count.
  if (!s.held) s.maxTouchCount = 0;
  for (const Queued& event : queue) {
    // A further finger going down or up, others staying, leaves the pointer where it is.
    const bool furtherFinger =
        (event.kind == Kind::Down && s.held) || (event.kind == Kind::Up && event.touchCount > 0);
    if (!furtherFinger) s.position = event.position;
    switch (event.kind) {
      case Kind::Down:
        if (!s.held) s.maxTouchCount = 0;
        // Sticky within the frame: a tap queued as down then up ends with pressed and released
        // both true and held false.
        s.pressed = s.pressed || !s.held;
        s.held = true;
        s.touchCount = std::max(event.touchCount, 1);
        break;
      case Kind::Move:
        break;
      case Kind::Up:
        s.touchCount = std::max(event.touchCount, 0);
        if (s.touchCount == 0 && s.held) {
          s.held = false;
          s.released = true;
        }
        break;
    }
    s.maxTouchCount = std::max(s.maxTouchCount, s.touchCount);
  }
  queue.clear();
  // A new press may land far from the old position; that jump is not a drag.
  s.delta = s.pressed ? glm::vec2(0) : s.position - before;
  idle.position = s.position;
}

}  // namespace cf
