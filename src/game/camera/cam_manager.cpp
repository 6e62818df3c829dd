/*
 * Checks the lock, turns an intensity into a count and a strength, and hands the shake to the
 * screen shaker between a start and an end event. The end event relies on a subscription to the
 * shaker that is made for a request and dropped when it fires. Set-up widens the view once, and
 * zooms go straight to the zoomer.
 */
#include "game/camera/cam_manager.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "game/camera/camera_data.h"
#include "game/camera/orthographic_cam_zoomer.h"

namespace cf {

void CamManager::Describe(TypeBuilder<CamManager>& type) {
  type.Named("Game.CamManager")
      .Base<IOCBehaviour>()
      .Mark(IOCExpose{})
      .Field("cameraData", &CamManager::cameraData)
      .Field("screenShaker", &CamManager::screenShaker)
      .Field("camZoomer", &CamManager::camZoomer)
      .Field("screenShakeLocked", &CamManager::screenShakeLocked)
      .Method("ScreenShake",
              static_cast<void (CamManager::*)(SHAKE_INTENSITY)>(&CamManager::ScreenShake))
      .Method("LockScreenShake", &CamManager::LockScreenShake)
      .Method("UnlockScreenShake", &CamManager::UnlockScreenShake)
      .Method("ZoomOnTarget", &CamManager::ZoomOnTarget);
}

void CamManager::OnAuthor() {
  // Only empty references are filled, so those set by hand stay.
  if (!screenShaker) screenShaker = GetComponent<ScreenShaker>();
  if (!camZoomer) camZoomer = GetComponent<OrthographicCamZoomer>();
}

void CamManager::DOInit() { FitViewWidth(); }

void CamManager::FitViewWidth() {
  cf::Camera* camera = Camera().Get();
  if (!camera || !cameraData || cameraData->narrowestViewWidth <= 0) return;
  // The orthographic size is half the view's height, and the height is the width over the aspect:
  // a width of 90 at aspect 0.5 needs 90 / 2 / 0.5 = 90. The size is only ever raised, so a wide
  // screen keeps its framing.
  const float fitting = cameraData->narrowestViewWidth / 2 / camera->Aspect();
  if (fitting > camera->OrthographicSize()) camera->SetOrthographicSize(fitting);
}

Ref<cf::Camera> CamManager::Camera() const {
  return screenShaker ? screenShaker->Camera() : nullptr;
}

void CamManager::ScreenShake(SHAKE_INTENSITY intensity) {
  if (screenShakeLocked) return;
  // Looked up before anything is raised: a listener that pauses for a shake (the burn marks'
  // camera) would otherwise wait for an end that never comes.
  if (!cameraData)
    throw std::logic_error(LogName() + " has no cameraData: point it at the camera tuning");
  const CameraData::ShakeValue& value = cameraData->GetShakeValue(intensity);
  StartShake(value.shakeCount, value.strength, kShakeSpeed);
}

void CamManager::ScreenShake(int shakeCount, float strength, float speed) {
  if (screenShakeLocked) return;
  StartShake(shakeCount, strength, speed);
}

void CamManager::StartShake(int shakeCount, float strength, float speed) {
  // Raised before the shaker starts, so that listeners have paused by the time the camera moves.
  if (startShakeEvent.HasSubscribers()) startShakeEvent.Raise();
  screenShaker->StartShake(shakeCount, strength, speed);
  if (Ref<Shaker> shaker = screenShaker->GetShaker())
    shaker->endShakeEvent.Add(this, &CamManager::OnShakeEnded);
}

void CamManager::OnShakeEnded() {
  // Unsubscribes before the end event goes out, so a listener that starts another shake from it
  // gets a new subscription that this call does not remove.
  if (Ref<Shaker> shaker = screenShaker ? screenShaker->GetShaker() : nullptr)
    shaker->endShakeEvent.Remove(this, &CamManager::OnShakeEnded);
  if (endShakeEvent.HasSubscribers()) endShakeEvent.Raise();
}

// Needs camZoomer to be set. The zoom also locks the shakes of the CamManager on the zoomed
// camera's object, and the lock outlasts the zoom.
void CamManager::ZoomOnTarget(Ref<Transform> target) {
  camZoomer->ZoomOnTransform(std::move(target), kZoomSize, kZoomTranslatePercent, kZoomSeconds);
}

}  // namespace cf
