#pragma once

#include <array>
#include <string_view>

namespace cf {

/// Tells a phone from a tablet by the screen's diagonal. The first answer holds for the rest of
/// the run. Main thread.
class DeviceDetector {
 public:
  enum class DEVICE_TYPE {
    UNKNOWN = 0,
    PHONE = 1,
    TABLET = 2,
    ENGINE_EDITOR = 3,  ///< The engine's editor; never the answer on a device.
  };

  /// Screens of a longer diagonal, in inches, are tablets.
  static constexpr double kTabletDiagonal = 6.5;

  /// The device's kind, detected on the first request and kept. While the screen's density is
  /// unknown (0) the answer is UNKNOWN, and a later request tries again.
  static DEVICE_TYPE GetDeviceType();
  static DEVICE_TYPE GetDeviceTypeWithoutEditor();
  /// The detection itself, from the screen's size and density now; UNKNOWN with no density.
  static DEVICE_TYPE GetAndroidDeviceType();

 private:
  struct State {
    DEVICE_TYPE active_device = DEVICE_TYPE::UNKNOWN;
  };
};

/// Facts about the device's model.
class DeviceIdentifier {
 public:
  /// Phone models whose screen has a notch.
  static constexpr std::array<std::string_view, 8> _devicesWithNotch = {
      "iPhone10,3", "iPhone10,6", "iPhone11,8", "iPhone11,2",
      "iPhone11,4", "iPhone12,1", "iPhone12,3", "iPhone12,5"};

  /// Whether the screen has a notch: never on this platform, whose model is none of the list.
  static bool HasNotch() { return false; }
};

}  // namespace cf
