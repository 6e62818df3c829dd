/*
 * Moves the object's local position toward random points, one after another. OnEnable starts Drift
 * and OnDisable stops it; the target stays in a field, so a restarted routine resumes it.
 */
#include "framework/floating_motion.h"

#include <glm/glm.hpp>

namespace cf {

void FloatingMotion::Describe(TypeBuilder<FloatingMotion>& type) {
  type.Named("Framework.Utils.FloatingMotion")
      .Base<Component>()
      .Field("floatingSpeed", &FloatingMotion::floatingSpeed)
      .Field("xAxisRange", &FloatingMotion::xAxisRange)
      .Field("yAxisRange", &FloatingMotion::yAxisRange)
      .Field("zAxisRange", &FloatingMotion::zAxisRange);
}

void FloatingMotion::OnCreate() { floatingTransform = GetTransform(); }

void FloatingMotion::OnEnable() { floatRoutine = StartRoutine(Drift()); }

void FloatingMotion::OnDisable() { floatRoutine.Stop(); }

glm::vec3 FloatingMotion::DrawTarget() const {
  Random& random = Engine::Current().Rand();
  const float x = random.Range(xAxisRange.x, xAxisRange.y);
  const float y = random.Range(yAxisRange.x, yAxisRange.y);
  const float z = random.Range(zAxisRange.x, zAxisRange.y);
  return {x, y, z};
}

bool FloatingMotion::MoveTowardTarget() {
  Transform& moved = *floatingTransform;
  const glm::vec3 offset = *targetPosition - moved.LocalPosition();
  const float length = glm::length(offset);
  // This test also keeps the division by length below away from zero.
  if (length <= kArrival) return false;
  const float step = floatingSpeed * Engine::Current().Time().DeltaTime();
  // A step that covers the rest lands exactly on the target, so 0.3 left with a step of 0.5 does
  // not overshoot.
  moved.SetLocalPosition(length <= step ? *targetPosition
                                        : moved.LocalPosition() + offset / length * step);
  return true;
}

Routine FloatingMotion::Drift() {
  for (int draws = 0;;) {
    if (!targetPosition) {
      targetPosition = DrawTarget();
      ++draws;
    }
    if (MoveTowardTarget()) {
      draws = 0;
      co_await EndOfFrame();
      continue;
    }
    targetPosition.reset();
    // A reached point is replaced within the same frame. Without this count, ranges that are all
    // zero would keep the loop spinning without a wait once the object is there.
    if (draws >= kDrawsPerFrame) {
      draws = 0;
      co_await EndOfFrame();
    }
  }
}

}  // namespace cf
