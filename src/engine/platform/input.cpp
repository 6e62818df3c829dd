#include "engine/platform/input.h"

#include <algorithm>

namespace cf {

Input::Input(Engine& engine) {
  engine.AddPhase(FramePhase::Input, 0, [this] { BeginFrame(); });
}

void Input::QueueDown(glm::vec2 at, int count) { queue.push_back({Kind::Down, at, count}); }
void Input::QueueMove(glm::vec2 at) { queue.push_back({Kind::Move, at, -1}); }
void Input::QueueUp(glm::vec2 at, int count) { queue.push_back({Kind::Up, at, count}); }

void Input::BeginFrame() {
  const glm::vec2 before = position;
  pressed = released = false;
  if (!held) maxTouchCount = 0;
  for (const Queued& event : queue) {
    // A further finger going down or up, others staying, leaves the pointer where it is.
    const bool furtherFinger =
        (event.kind == Kind::Down && held) || (event.kind == Kind::Up && event.touchCount > 0);
    if (!furtherFinger) position = event.position;
    switch (event.kind) {
      case Kind::Down:
        if (!held) maxTouchCount = 0;
        pressed = pressed || !held;
        held = true;
        touchCount = std::max(event.touchCount, 1);
        break;
      case Kind::Move:
        break;
      case Kind::Up:
        touchCount = std::max(event.touchCount, 0);
        if (touchCount == 0 && held) {
          held = false;
          released = true;
        }
        break;
    }
    maxTouchCount = std::max(maxTouchCount, touchCount);
  }
  queue.clear();
  delta = pressed ? glm::vec2(0) : position - before;
}

}  // namespace cf
