#pragma once

#include "engine/core/event.h"
#include "engine/render/camera.h"
#include "framework/shaker.h"
#include "startup/injection.h"

namespace cf {

class CameraData;
class OrthographicCamZoomer;

/// The game's one entry for camera feedback: screen shakes by intensity or by parameters, a lock
/// that mutes them, start and end events for each shake, and the zoom onto an exploding target.
/// It sits on the city's camera rig beside the screen shaker and the zoomer, so that a lock and a
/// zoom end with the city's scene. At its start it widens the view of a screen too narrow for the
/// tuning's narrowest view width.
class CamManager final : public IOCBehaviour {
 public:
  enum class SHAKE_INTENSITY : int32_t { LIGHT = 0, MEDIUM = 1, STRONG = 2 };

  static void Describe(TypeBuilder<CamManager>& type);

  /// The screen shaker's camera.
  Ref<cf::Camera> Camera() const;

  /// Shakes with the intensity's count and strength from the camera tuning, unless locked.
  /// Throws std::invalid_argument, having raised nothing, when the tuning lacks the intensity.
  void ScreenShake(SHAKE_INTENSITY intensity);
  /// Shakes `shakeCount` times by `strength`, each move taking `speed` seconds, unless locked.
  void ScreenShake(int shakeCount, float strength, float speed);

  /// Mutes shake requests until unlocked. Not counted: one unlock ends any number of locks.
  void LockScreenShake() { screenShakeLocked = true; }
  void UnlockScreenShake() { screenShakeLocked = false; }
  bool IsScreenShakeLocked() const { return screenShakeLocked; }

  /// Zooms onto an exploding target: view size 73, half of the way toward it, over 1.3 s.
  void ZoomOnTarget(Ref<Transform> target);

  Event<> startShakeEvent;
  /// Once for each accepted shake request, when the shaker next ends.
  Event<> endShakeEvent;

  Ref<CameraData> cameraData;
  Ref<ScreenShaker> screenShaker;        ///< On the same object; gathered when authored.
  Ref<OrthographicCamZoomer> camZoomer;  ///< On the same object; gathered when authored.
  bool screenShakeLocked = false;

  static constexpr float kShakeSpeed = 0.016f;  ///< Seconds of each move of a tuned shake.
  static constexpr float kZoomSize = 73;        ///< For the isometric view size near 100.
  static constexpr float kZoomTranslatePercent = 0.5f;
  static constexpr float kZoomSeconds = 1.3f;

 protected:
  void OnAuthor() override;
  void DOInit() override;
  void DoDestroy() override {}

 private:
  /// Raises the start event, shakes, and waits for the shaker's next end.
  void StartShake(int shakeCount, float strength, float speed);
  void OnShakeEnded();
  /// Grows the camera's view size until the tuning's narrowest width fits across the screen.
  void FitViewWidth();
};

}  // namespace cf
