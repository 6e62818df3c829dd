#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace cf::startup {

/// Registers the reflected types of the start-up library.
void RegisterTypes(TypeRegistry& types);

struct StartupOptions {
  std::vector<std::string> staffAccounts;  ///< The staff game-account ids, from the settings.
};

/// Registers the start-up library with an engine: its types, the scene-load pass that binds and
/// injects components (before the first scene) and the staff-device check (after it). Call once,
/// before the first scene loads.
void RegisterStartup(Engine& engine, StartupOptions options = {});

}  // namespace cf::startup
