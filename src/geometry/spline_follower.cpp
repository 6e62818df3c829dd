/*
 * Moves an object along a spline through points and directions sampled in advance.
 * CacheBezierSpline fills two parallel vectors on creation and on SetSpline, and `currentIndex`
 * selects the sample being approached in both. Each step, Move heads for that sample and picks the
 * next one on arrival, then MoveRest spends the distance left over, measured from `lastPos`. Later
 * changes to the spline or to `resolution` do not reach the samples until they are cached again.
 */
#include "geometry/spline_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/scene/transform.h"

namespace cf {

namespace {

/// `from` moved toward `to` by at most `maxDistance`; exactly `to` once within reach.
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxDistance) {
  const glm::vec3 delta = to - from;
  const float distance = glm::length(delta);
  // Returns `to` itself, not a computed point, because Move detects arrival by exact equality. The
  // second test keeps the division below from ever seeing a zero distance.
  if (distance <= maxDistance || distance == 0) return to;
  return from + delta / distance * maxDistance;
}

}  // namespace

void SplineFollower::Describe(TypeBuilder<SplineFollower>& type) {
  type.Named("Geometry.SplineFollower")
      .Base<Component>()
      .Field("splineCompletedEvent", &SplineFollower::splineCompletedEvent)
      .Field("speed", &SplineFollower::speed)
      .Field("rotationSpeed", &SplineFollower::rotationSpeed)
      .Field("lookForward", &SplineFollower::lookForward)
      .Field("spline", &SplineFollower::spline)
      .Field("looping", &SplineFollower::looping)
      .Field("resolution", &SplineFollower::resolution)
      .Field("updateMethod", &SplineFollower::updateMethod)
      .Field("bezierCache", &SplineFollower::bezierCache)
      .Field("bezierDirections", &SplineFollower::bezierDirections)
      .Field("currentIndex", &SplineFollower::currentIndex)
      .Field("completed", &SplineFollower::completed)
      .Field("lastPos", &SplineFollower::lastPos)
      .Method("SetSpline", &SplineFollower::SetSpline)
      .Method("TeleportAtProgress", &SplineFollower::TeleportAtProgress)
      .Method("SetSpeed", &SplineFollower::SetSpeed)
      .Method("SetLookFoward", &SplineFollower::SetLookFoward);
}

void SplineFollower::OnCreate() {
  if (spline) CacheBezierSpline(true, false);
}

void SplineFollower::SetSpline(Ref<BezierSpline> newSpline, bool teleport, bool startAtEnd) {
  spline = std::move(newSpline);
  CacheBezierSpline(teleport, startAtEnd);
}

// Gives the step length for a MoveRest made outside Move, which is handed its own `dt`.
float SplineFollower::StepTime() const {
  const Clock& clock = Engine::Current().Time();
  switch (updateMethod) {
    case UPDATE_METHOD::NORMAL_UPDATE:
      return clock.DeltaTime();
    case UPDATE_METHOD::FIXED_UPDATE:
      return clock.FixedDeltaTime();
  }
  return 0;
}

void SplineFollower::CacheBezierSpline(bool teleport, bool startAtEnd) {
  // The reset comes before the early returns, so without a spline or a usable resolution the cache
  // is empty, HasSample fails and both move methods do nothing. Clearing `completed` lets the
  // event fire again.
  currentIndex = 0;
  bezierCache.clear();
  bezierDirections.clear();
  completed = false;
  if (!spline) return;
  if (resolution < 1) {
    Engine::Current().Logger().Warning(
        LogName() + ": a resolution below 1 gives no samples; the follower stands still");
    return;
  }
  const float steps = static_cast<float>(resolution);
  for (int i = 0; i <= resolution; ++i) {
    const float t = static_cast<float>(i) / steps;
    bezierCache.push_back(spline->GetPoint(t, true));
    bezierDirections.push_back(spline->GetDirection(t, true));
  }
  // With resolution + 1 samples, `resolution` is the index of the last one: 20 gives samples 0 to
  // 20.
  currentIndex = startAtEnd ? resolution : 0;
  if (teleport) {
    Transform& transform = GetTransform();
    transform.SetPosition(bezierCache[static_cast<size_t>(currentIndex)]);
    if (auto facing = Bezier::Facing(bezierDirections[static_cast<size_t>(currentIndex)]))
      transform.SetRotation(*facing);
  } else {
    // `lastPos` still holds the position before the last move, so only the distance which that
    // move left unused is spent toward the new spline.
    MoveRest(StepTime());
  }
}

void SplineFollower::OnUpdate() {
  // OnUpdate and OnFixedStep test for different values of `updateMethod`, so just one of them
  // moves the object; if both did, it would cover the distance twice.
  if (updateMethod == UPDATE_METHOD::NORMAL_UPDATE) Move(Engine::Current().Time().DeltaTime());
}

void SplineFollower::OnFixedStep() {
  if (updateMethod == UPDATE_METHOD::FIXED_UPDATE) Move(Engine::Current().Time().DeltaTime());
}

void SplineFollower::Move(float dt) {
  if (!HasSample(currentIndex)) return;
  Transform& transform = GetTransform();
  // Must be taken before the position changes, as MoveRest measures from it how much of the step
  // is used up.
  lastPos = transform.Position();
  const glm::vec3 target = bezierCache[static_cast<size_t>(currentIndex)];
  const glm::vec3 moved = MoveTowards(lastPos, target, std::abs(speed) * dt);
  transform.SetPosition(moved);
  if (lookForward)
    TurnToward(bezierDirections[static_cast<size_t>(currentIndex)], rotationSpeed * dt);

  // Compared with the point moved to, not read back, so that a parent's rounding cannot keep
  // the follower short of its sample for ever.
  if (moved == target) {
    currentIndex += speed >= 0 ? 1 : -1;
    const int last = static_cast<int>(bezierCache.size()) - 1;
    if (currentIndex < 0) {
      if (looping) {
        // Wrapping changes only the target: on an open spline the object travels straight across
        // to the other end at its normal speed instead of jumping.
        currentIndex = last;
      } else {
        // The index returns to 0, so later steps arrive at the first sample again; `completed`
        // keeps the event from repeating.
        currentIndex = 0;
        if (!completed) {
          completed = true;
          splineCompletedEvent.Invoke(-1);
        }
      }
    } else if (currentIndex > last) {
      if (looping) {
        currentIndex = 0;
      } else if (!completed) {
        // The index stays one past the last sample, so HasSample fails and later calls to Move
        // return at once.
        completed = true;
        splineCompletedEvent.Invoke(1);
      }
    }
  }
  MoveRest(dt);
}

void SplineFollower::MoveRest(float dt) {
  if (completed || !HasSample(currentIndex)) return;
  Transform& transform = GetTransform();
  const float done = glm::distance(lastPos, transform.Position());
  const float allowed = std::abs(speed) * dt;
  if (allowed - done <= 0) return;
  // At speed 10 and a step of 0.1 s the allowance is 1; if the last sample was reached after 0.4,
  // up to 0.6 goes toward the next. The move ends at that sample at the latest, and the index is
  // left for the next Move to advance.
  transform.SetPosition(MoveTowards(
      transform.Position(), bezierCache[static_cast<size_t>(currentIndex)], allowed - done));
  // The turn is scaled by the unused part of the step, 0.6 in that case. The division is sound
  // because `allowed` is above 0 once the return above is passed.
  if (lookForward)
    TurnToward(bezierDirections[static_cast<size_t>(currentIndex)],
               (allowed - done) / allowed * rotationSpeed * dt);
}

void SplineFollower::TurnToward(glm::vec3 direction, float amount) {
  if (direction == glm::vec3(0)) return;
  Transform& transform = GetTransform();
  // The clamp keeps a long step from turning past the direction: a rotation speed of 10 over 0.2 s
  // gives 2, which counts as 1.
  const glm::vec3 forward =
      glm::mix(transform.Forward(), direction, std::clamp(amount, 0.0f, 1.0f));
  if (auto facing = Bezier::Facing(forward)) transform.SetRotation(*facing);
}

void SplineFollower::SetSpeed(float value) {
  // On the way from sample 3 to 4 the index is 4; reversing makes it 3, the sample just left. The
  // old sign is needed for both tests, so `speed` is assigned last.
  if (speed > 0 && value < 0 && currentIndex - 1 >= 0) --currentIndex;
  if (speed < 0 && value > 0 && currentIndex + 1 < static_cast<int>(bezierCache.size()))
    ++currentIndex;
  speed = value;
}

void SplineFollower::TeleportAtProgress(float progress) {
  if (!spline) return;
  // The cast drops the fraction: a resolution of 20 at progress 0.37 gives 7.4, hence sample 7,
  // while the position comes from the spline at exactly 0.37.
  currentIndex = static_cast<int32_t>(static_cast<float>(resolution) * progress);
  Transform& transform = GetTransform();
  transform.SetPosition(spline->GetPoint(progress, true));
  if (auto facing = Bezier::Facing(spline->GetDirection(progress, true)))
    transform.SetRotation(*facing);
}

}  // namespace cf
