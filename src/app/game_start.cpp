/*
 * Works out the folders a run uses, gives the engine its types and settings, and brings up the
 * first scene. The folder functions look only at the environment, the program's own location and
 * the build's defaults, so main can call them before an engine exists and put the results in its
 * EngineOptions. RegisterLibraries then runs on the new engine, ahead of LoadFirstScene, so that
 * the types are registered by the time a scene file is read. Addresses and secrets go to the
 * libraries through static functions that take no engine.
 */
#include "app/game_start.h"

#include <fmt/format.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "analytics/pubsub_wrapper.h"
#include "analytics/register_types.h"
#include "app/quit_action.h"
#include "backend/dravo_controller.h"
#include "backend/media.h"
#include "backend/online_logger.h"
#include "backend/register_types.h"
#include "devconsole/console_displayer.h"
#include "devconsole/console_switch.h"
#include "devconsole/register_types.h"
#include "engine/animation/register_types.h"
#include "engine/assets/asset.h"
#include "engine/net/register_types.h"
#include "engine/particles/register_types.h"
#include "engine/physics/register_types.h"
#include "engine/render/register_types.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "engine/ui/register_types.h"
#include "framework/register_types.h"
#include "game/register_types.h"
#include "geometry/register_types.h"
#include "persistence/register_types.h"
#include "startup/register_types.h"
#include "toolkit/pellix_encryption.h"
#include "toolkit/register_types.h"
#include "toolkit/workspace_settings.h"
#include "ui/screens/register_types.h"
#include "ui/widgets/register_types.h"

namespace cf::app {

namespace fs = std::filesystem;

namespace {

/// <folder of the program>/CF_INSTALLED_DATA/<name> when the program was installed with its
/// content, otherwise nothing.
std::optional<fs::path> Installed(const char* name) {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  // A link that cannot be read counts as not installed, and the callers fall back to the build's
  // own folder.
  if (error) return std::nullopt;
  // Normalising works on the text alone. If CF_INSTALLED_DATA is ../share/cinderfall, a program in
  // /opt/game/bin gives /opt/game/share/cinderfall/assets. An absolute CF_INSTALLED_DATA would
  // replace the program's folder altogether, as path's / operator does.
  fs::path folder = (program.parent_path() / CF_INSTALLED_DATA / name).lexically_normal();
  if (!fs::is_directory(folder, error)) return std::nullopt;
  return folder;
}

}  // namespace

fs::path AssetsFolder() {
  // A variable that is set but empty counts as unset. A value is taken as it stands, with no look
  // at whether the folder exists.
  if (const char* value = std::getenv("CF_ASSETS"); value && *value) return value;
  return Installed("assets").value_or(CF_DEFAULT_ASSETS);
}

// Chosen apart from AssetsFolder, so one folder may come from the environment while the other is
// the installed one.
fs::path GeneratedAssetsFolder() {
  if (const char* value = std::getenv("CF_GENERATED_ASSETS"); value && *value) return value;
  return Installed("generated").value_or(CF_DEFAULT_GENERATED_ASSETS);
}

fs::path DefaultDataFolder() {
  if (const char* value = std::getenv("XDG_DATA_HOME"); value && *value)
    return fs::path(value) / "cinderfall";
  const char* home = std::getenv("HOME");
  // Without HOME the data goes below the current directory, in ./.local/share/cinderfall.
  return fs::path(home ? home : ".") / ".local/share" / "cinderfall";
}

Settings ReadSettings(const std::string& file) {
  // The default path is worked out only when no file is given, so --settings also works where
  // DefaultSettingsPath would throw.
  return LoadSettings(file.empty() ? DefaultSettingsPath() : fs::path(file));
}

void RegisterLibraries(Engine& engine, const Settings& settings) {
  TypeRegistry& types = engine.Types();
  assets::RegisterTypes(types);
  scene::RegisterTypes(types);
  animation::RegisterTypes(types);
  RegisterPhysicsTypes(types);
  RegisterParticleTypes(types);
  render::RegisterTypes(types);
  render::AddLoaders(engine);
  ui::RegisterTypes(types);
  net::RegisterTypes(types);
  backend::RegisterTypes(types);
  types.Register<QuitAction>();
  toolkit::RegisterTypes(types);
  startup::RegisterStartup(engine, {.staffAccounts = settings.staffAccounts});
  RegisterPersistence(engine);
  framework::RegisterTypes(types);
  analytics::RegisterTypes(types);
  geometry::RegisterTypes(types);
  widgets::RegisterTypes(types);
  game::RegisterTypes(types);
  screens::RegisterTypes(types);
  devconsole::RegisterConsole(engine);
  // An empty pass phrase is not passed on, so PellixEncryption stays as it was. The addresses
  // below are passed even when empty, since an empty one is how a service is switched off.
  if (!settings.passPhrase.empty()) PellixEncryption::SetPassPhrase(settings.passPhrase);
  WorkspaceSettings::SetBackendUrl(settings.backendUrl);
  Media::SetAddresses(settings.mediaAliasUrl, settings.mediaRegionUrl);
  DravoController::SetBaseUrl(settings.publishingUrl);
  OnlineLogger::SetCollectorUrl(settings.logCollectorUrl);
  // The key file's path is put together here: a dataFolder of /srv/cf and a keyFile of key.bin
  // give /srv/cf/PubSubGCP/key.bin. With both settings empty it is the relative PubSubGCP/, not an
  // empty path. This dataFolder is the one from the settings, not the player's folder that
  // DataFolder locks.
  PubSubWrapper::Configure(
      {.pubSubUrl = settings.pubSubUrl,
       .tokenUrl = settings.tokenUrl,
       .pubSubScope = settings.pubSubScope,
       .serviceAccount = settings.serviceAccount,
       .keyFile = fs::path(settings.dataFolder) / "PubSubGCP" / settings.keyFile,
       .keyFilePassword = settings.keyFilePassword});
}

namespace {

/// The staff console's switch, kept across scene loads: the staff check at its creation and at
/// a login decides whether the console may open.
void AddStaffConsole(World& world) {
  Ref<SceneObject> object = world.CreateObject("Staff console");
  world.DontDestroyOnLoad(*object);
  object->SetActive(false);  // created once wired
  Ref<ConsoleSwitch> toggle = object->AddComponent<ConsoleSwitch>();
  Ref<ConsoleDisplayer> displayer = object->AddComponent<ConsoleDisplayer>();
  // The listener goes on while the object is inactive: an event raised at the displayer's creation
  // would otherwise find nobody listening.
  displayer->OnActivateConsoleEvent.AddListener(toggle.Get(), &ConsoleSwitch::SetConsoleEnabled);
  object->SetActive(true);
}

}  // namespace

void LoadFirstScene(Engine& engine, const std::string& name) {
  World& world = World::Of(engine);
  // Checked before the world is touched, so a mistyped --scene ends the start with a message that
  // names the flag. The asset name carries no .json: main is looked up as scenes/main.
  if (!engine.Static<Assets>().Exists("scenes/" + name))
    throw std::runtime_error(fmt::format("--scene {}: there is no scenes/{}.json in {}", name, name,
                                         engine.Options().assetsFolder.string()));
  UseSceneFiles(world);
  OnlineLogger::InstantiateOnGameStart();  // records from before the first scene on
  world.LoadScene(name);
  AddStaffConsole(world);
}

}  // namespace cf::app
