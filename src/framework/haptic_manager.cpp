#include "framework/haptic_manager.h"

namespace cf {

namespace {
Haptics& DeviceHaptics() { return HapticsSlot::Of(Engine::Current()); }
}  // namespace

void HapticManager::Describe(TypeBuilder<HapticManager>& type) {
  type.Named("Framework.Utils.HapticManager").Base<Component>();
}

// Readied on each enabling rather than once at creation, so that impacts play again after the
// manager was switched off and on.
void HapticManager::OnEnable() { DeviceHaptics().Start(); }

void HapticManager::OnDisable() { DeviceHaptics().Release(); }

void HapticManager::Haptic(HapticImpact type) { DeviceHaptics().Play(type); }

void Vibrator::Vibrate() { DeviceHaptics().Vibrate(std::nullopt); }

void Vibrator::Vibrate(int64_t milliseconds) { DeviceHaptics().Vibrate(milliseconds); }

void Vibrator::Cancel() { DeviceHaptics().CancelVibration(); }

}  // namespace cf
