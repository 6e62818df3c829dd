#pragma once

#include <cstdint>

#include "engine/platform/haptics.h"
#include "startup/framework_singleton.h"

namespace cf {

/// The game's one entry for haptic feedback: light when a building explodes, medium when an
/// upgrade is bought, heavy when the volcano erupts. It readies the device's haptic engine while
/// enabled and lets it go when disabled; a device without one plays nothing, and there is no
/// fall-back to a plain buzz.
class HapticManager final : public Framework::Utils::Singleton<HapticManager> {
 public:
  static void Describe(TypeBuilder<HapticManager>& type);

  /// Plays the impact pattern `type` on the engine's haptics.
  void Haptic(HapticImpact type);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// A plain buzz of the device's motor, without patterns. Main thread.
class Vibrator {
 public:
  /// Buzzes for the device's own length.
  static void Vibrate();
  static void Vibrate(int64_t milliseconds);
  static void Cancel();
  /// Always true: whether a motor answers is not known here.
  static bool HasVibrator() { return true; }
};

}  // namespace cf
