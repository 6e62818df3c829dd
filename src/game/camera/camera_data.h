#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "game/camera/cam_manager.h"

namespace cf {

/// Camera tuning: how strong a screen shake of each intensity is, and how many times it goes
/// back and forth. The game shakes LIGHT (explosions) and STRONG (eruptions, the explosion
/// boost), so the asset holds at least those two. On a screen narrower than the view was framed
/// for, the view widens until `narrowestViewWidth` world units fit across it.
class CameraData final : public Asset {
 public:
  struct ShakeValue {
    static void Describe(TypeBuilder<ShakeValue>& type);
    CamManager::SHAKE_INTENSITY intensity = CamManager::SHAKE_INTENSITY::LIGHT;
    float strength = 0;      ///< World units of each push.
    int32_t shakeCount = 0;  ///< Pushes to each side.
  };

  static void Describe(TypeBuilder<CameraData>& type);

  /// The first entry for `intensity`, in list order. Throws std::invalid_argument
  /// "Intensity MEDIUM not found" (with the intensity's name) when there is none.
  const ShakeValue& GetShakeValue(CamManager::SHAKE_INTENSITY intensity) const;

  std::vector<ShakeValue> shakeValues;
  /// World units across that the view always shows, however narrow the screen; 0 keeps the
  /// camera's own view size.
  float narrowestViewWidth = 0;
};

}  // namespace cf
