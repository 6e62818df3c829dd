#pragma once

// Whether the device is a staff device: one that is no store install, one whose build forces it,
// or one logged in with a staff game account. Staff devices get the debug console, upload their
// logs and are marked in analytics.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/engine.h"

namespace cf {

/// The staff settings, the resource "IsPellixer/IsPellixerSettings".
class IsPellixerAsset : public Asset {
 public:
  static void Describe(TypeBuilder<IsPellixerAsset>& type);
  bool EnforceAndroid = false;  ///< Treat every install as a development install.
};

class PellixerChecker {
 public:
  enum class InstallSource { Editor = -1, Debug = 0, Test = 1, Store = 2, Unknown = 9999 };

  static constexpr std::string_view AndroidEnforceStatusKey = "IsPellixerEnforcedAndroid";

  /// Every install below a store install counts as staff; otherwise only a listed account id.
  static bool IsPellixer(std::string_view gameAccountId = {});
  /// Debug when forced, else the engine's install mode.
  static InstallSource GetInstallSource();
  static bool IsEnforcedOnAndroid();

  /// The staff game-account ids: configuration (the settings' staffAccounts), never code.
  static void SetPellixerGameAccounts(std::vector<std::string> accounts);
  static const std::vector<std::string>& PellixerGameAccounts();

  /// Run after the first scene loaded: shows the warning overlay, kept for the whole run, when
  /// the build forces staff mode.
  static void OnGameStartStatic();

 private:
  struct State {
    std::vector<std::string> accounts;
    Ref<IsPellixerAsset> settings;
  };
  static State& Current() { return Engine::Current().Static<State>(); }
  static const IsPellixerAsset* Settings();
};

}  // namespace cf
