/*
 * Decides whether a device counts as staff from its install source and a list of account ids, both
 * reached through the State kept by the current engine. Settings loads the asset on first use, and
 * GetInstallSource reads the forced flag before the engine's install mode, so the flag also
 * decides IsPellixer. OnGameStartStatic shows the warning overlay under the same flag.
 */
#include "startup/staff.h"

#include <algorithm>

#include "engine/scene/template.h"

namespace cf {

void IsPellixerAsset::Describe(TypeBuilder<IsPellixerAsset>& type) {
  type.Named("Drune.IsPellixerAsset")
      .Base<Asset>()
      .Field("EnforceAndroid", &IsPellixerAsset::EnforceAndroid);
}

const IsPellixerAsset* PellixerChecker::Settings() {
  State& state = Current();
  if (!state.settings) {
    state.settings = Resources::Load<IsPellixerAsset>("IsPellixer/IsPellixerSettings");
    // A missing asset is replaced by a newly created one, whose flag is false, so the failed load
    // is not repeated on later calls.
    if (!state.settings)
      state.settings = Engine::Current().Static<Assets>().Create<IsPellixerAsset>();
  }
  return state.settings.Get();
}

bool PellixerChecker::IsEnforcedOnAndroid() {
  const IsPellixerAsset* settings = Settings();
  return settings && settings->EnforceAndroid;
}

PellixerChecker::InstallSource PellixerChecker::GetInstallSource() {
  if (IsEnforcedOnAndroid()) return InstallSource::Debug;
  switch (Engine::Current().Device().installMode) {
    case InstallMode::Store:
      return InstallSource::Store;
    case InstallMode::DeveloperBuild:
      return InstallSource::Debug;
    case InstallMode::Adhoc:
      return InstallSource::Test;
    case InstallMode::Editor:
      return InstallSource::Editor;
    case InstallMode::Enterprise:
    case InstallMode::Unknown:
      break;
  }
  return InstallSource::Unknown;
}

bool PellixerChecker::IsPellixer(std::string_view gameAccountId) {
  // Relies on the enum's numbers: Editor (-1), Debug (0) and Test (1) lie below Store (2) and pass
  // at once, while Unknown (9999) needs a listed account, just as a store install does.
  if (static_cast<int>(GetInstallSource()) < static_cast<int>(InstallSource::Store)) return true;
  const std::vector<std::string>& accounts = Current().accounts;
  return std::find(accounts.begin(), accounts.end(), gameAccountId) != accounts.end();
}

void PellixerChecker::SetPellixerGameAccounts(std::vector<std::string> accounts) {
  Current().accounts = std::move(accounts);
}

const std::vector<std::string>& PellixerChecker::PellixerGameAccounts() {
  return Current().accounts;
}

void PellixerChecker::OnGameStartStatic() {
  if (!IsEnforcedOnAndroid()) return;
  Ref<Template> overlay = Resources::Load<Template>("IsPellixer/IsPellixerAndroidWarning");
  if (!overlay) {
    Engine::Current().Logger().Warning(
        "[PellixerChecker] Staff mode is forced, but the warning overlay "
        "resources/IsPellixer/IsPellixerAndroidWarning is missing; add it so that such a build "
        "shows.");
    return;
  }
  Ref<SceneObject> shown = Instantiate(*overlay);
  // Keeps the overlay alive when the scene it was made in is unloaded.
  World::Current().DontDestroyOnLoad(*shown);
}

}  // namespace cf
