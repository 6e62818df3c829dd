#pragma once

#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace cf {

/// The switch for a device identifier shared by the maker's games. Switched off: it would live in
/// the shared data, which the game does not use (SharedData), so no identifier is ever given.
class DeviceIdentifierManager {
 public:
  /// Whether a shared device identifier may be used: never.
  static bool CanUseDeviceIdentifier() { return false; }
  /// None.
  static std::optional<std::string> GetDeviceIdentifier() { return std::nullopt; }
  /// The current engine's one manager; its making starts the shared data. Main thread.
  static DeviceIdentifierManager& Instance();

  DeviceIdentifierManager();
  /// Whether the shared storage may be written.
  bool CanUseLocalStorage() const;
};

}  // namespace cf
