/*
 * Works out the camera's end pose from the target, stores it in the public fields, then starts a
 * routine that blends position and size toward it frame by frame. The routine reads the end pose
 * from those fields on each pass, so a newer call redirects a zoom already under way.
 */
#include "game/camera/orthographic_cam_zoomer.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "game/camera/cam_manager.h"

namespace cf {

void OrthographicCamZoomer::Describe(TypeBuilder<OrthographicCamZoomer>& type) {
  type.Named("Framework.Utils.OrthographicCamZoomer")
      .Base<Component>()
      .Field("cam", &OrthographicCamZoomer::cam)
      .Field("animationCurve", &OrthographicCamZoomer::animationCurve)
      .Field("targetPosition", &OrthographicCamZoomer::targetPosition)
      .Field("targetOrthographicSize", &OrthographicCamZoomer::targetOrthographicSize);
}

void OrthographicCamZoomer::ZoomOnTransform(Ref<Transform> target, float orthographicSize,
                                            float translatePercent, float duration) {
  if (!cam) cam = Camera::Main();
  if (!cam || !target) {
    Engine::Current().Logger().Warning("[OrthographicCamZoomer] " + LogName() +
                                       (cam ? " was asked to zoom on no target"
                                            : " has no camera: set cam or tag one MainCamera"));
    return;
  }
  const glm::vec3 from = cam->GetTransform().Position();
  const glm::vec3 p = glm::mix(from, target->Position(), translatePercent);
  const float h = from.y - p.y;
  // Keeps the height by sliding back along the view line: from (0, 100, 0) toward (40, 0, 40) at
  // 0.5, p is (20, 50, 20) and h is 50, which gives (-30, 100, -30).
  targetPosition = {p.x - h, from.y, p.z - h};
  targetOrthographicSize = orthographicSize;
  StartRoutine(Zoom(cam, duration));
}

Routine OrthographicCamZoomer::Zoom(Ref<cf::Camera> camera, float duration) {
  float elapsed = 0;
  // The start pose is taken once, because the loop overwrites the camera's live values.
  const glm::vec3 startPosition = camera->GetTransform().Position();
  const float startSize = camera->OrthographicSize();
  if (Ref<CamManager> manager = camera->GetComponent<CamManager>())
    manager->LockScreenShake();
  else
    Engine::Current().Logger().Warning("[OrthographicCamZoomer] the camera " + camera->LogName() +
                                       " has no CamManager, so its shakes stay unlocked");
  while (elapsed < duration) {
    const float k = animationCurve.Evaluate(std::min(elapsed / duration, 1.0f));
    camera->GetTransform().SetPosition(glm::mix(startPosition, targetPosition, k));
    camera->SetOrthographicSize(glm::mix(startSize, targetOrthographicSize, k));
    elapsed += Engine::Current().Time().DeltaTime();
    co_await NextFrame();
    if (!camera) co_return;  // a camera of another scene may go first
  }
  // Sets the exact end pose: the loop can stop before k has reached 1, and with a duration of zero
  // or less it does not run at all.
  camera->GetTransform().SetPosition(targetPosition);
  camera->SetOrthographicSize(targetOrthographicSize);
}

}  // namespace cf
