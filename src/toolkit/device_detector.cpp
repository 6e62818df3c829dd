/*
 * Judges the device by its physical screen diagonal and keeps the first definite answer in
 * per-engine state.
 */
#include "toolkit/device_detector.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/platform/screen.h"

namespace cf {

DeviceDetector::DEVICE_TYPE DeviceDetector::GetDeviceType() {
  State& state = Engine::Current().Static<State>();
  // UNKNOWN doubles as the mark for not yet detected, so a failed detection is repeated.
  if (state.active_device == DEVICE_TYPE::UNKNOWN) state.active_device = GetAndroidDeviceType();
  return state.active_device;
}

DeviceDetector::DEVICE_TYPE DeviceDetector::GetDeviceTypeWithoutEditor() { return GetDeviceType(); }

DeviceDetector::DEVICE_TYPE DeviceDetector::GetAndroidDeviceType() {
  const Screen& screen = Screen::Of(Engine::Current());
  const double dpi = screen.Dpi();
  if (!(dpi > 0)) return DEVICE_TYPE::UNKNOWN;  // no density: no size in inches to judge by
  // For example, 1600 × 2560 at 320 dpi is 5 × 8 inches, a diagonal of about 9.4: a tablet.
  // Exactly 6.5 is still a phone.
  const double diagonal = std::hypot(screen.Width() / dpi, screen.Height() / dpi);
  return diagonal > kTabletDiagonal ? DEVICE_TYPE::TABLET : DEVICE_TYPE::PHONE;
}

}  // namespace cf
