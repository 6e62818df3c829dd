#pragma once

// What every program that runs the whole game does before its first frame, whatever drives it
// (a window and a person, or a stepped clock and a bot): where the content and the player's data
// lie, the settings, every library registered, and the first scene.

#include <filesystem>
#include <string>

#include "app/settings.h"
#include "engine/core/engine.h"

namespace cf::app {

/// The scene the game starts with.
inline constexpr const char* kFirstScene = "main";

/// The install mode belongs to the build: a release build is a store install, a debug build a
/// developer's.
#ifdef NDEBUG
inline constexpr InstallMode kInstallMode = InstallMode::Store;
#else
inline constexpr InstallMode kInstallMode = InstallMode::DeveloperBuild;
#endif

/// $CF_ASSETS; for an installed program, the assets installed with it (share/cinderfall/assets
/// beside its bin folder); otherwise the assets folder the build was made from.
std::filesystem::path AssetsFolder();
/// $CF_GENERATED_ASSETS; for an installed program, share/cinderfall/generated; otherwise the
/// folder where the build put what it makes from the assets (the city scenes).
std::filesystem::path GeneratedAssetsFolder();
/// $XDG_DATA_HOME/cinderfall, or ~/.local/share/cinderfall.
std::filesystem::path DefaultDataFolder();
/// The settings file given, or the default one when `file` is empty.
Settings ReadSettings(const std::string& file);

/// Every library's reflected types, asset loaders and start-up work, lowest first, and the
/// settings that the libraries take.
void RegisterLibraries(Engine& engine, const Settings& settings);

/// Loads scenes/<name>.json as the first scene, then keeps the staff console's switch beside it.
/// Throws std::runtime_error, naming the assets folder, when there is no such file.
void LoadFirstScene(Engine& engine, const std::string& name);

}  // namespace cf::app
