#include "geometry/spline_walker.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/scene/transform.h"

namespace cf {

void SplineWalker::Describe(TypeBuilder<SplineWalker>& type) {
  type.Named("Geometry.SplineWalker")
      .Base<Component>()
      .Field("spline", &SplineWalker::spline)
      .Field("duration", &SplineWalker::duration)
      .Field("lookForward", &SplineWalker::lookForward)
      .Field("mode", &SplineWalker::mode)
      .Field("progress", &SplineWalker::progress)
      .Field("goingForward", &SplineWalker::goingForward);
}

void SplineWalker::OnUpdate() {
  if (!spline) return;
  // A pass of no time has no middle to show: such a walker holds its place instead of turning
  // its progress into infinity.
  if (duration > 0) Advance(Engine::Current().Time().DeltaTime() / duration);
  Transform& transform = GetTransform();
  const glm::vec3 position = spline->GetPoint(progress, true);
  transform.SetLocalPosition(position);
  if (lookForward) transform.LookAt(position + spline->GetDirection(progress, true));
}

void SplineWalker::Advance(float step) {
  if (goingForward) {
    progress += step;
    if (progress > 1) {
      switch (mode) {
        case SplineWalkerMode::Once:
          progress = 1;
          break;
        case SplineWalkerMode::Loop:
          // A step of more than a pass (a long frame) still lands within the spline.
          progress -= std::floor(progress);
          break;
        case SplineWalkerMode::PingPong:
          progress = 2 - progress;
          goingForward = false;
          if (progress < 0) progress = std::fmod(-progress, 1.0f);
          break;
      }
    }
  } else {
    progress -= step;
    if (progress < 0) {
      progress = std::fmod(-progress, 1.0f);
      goingForward = true;
    }
  }
}

}  // namespace cf
