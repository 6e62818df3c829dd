#pragma once

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace cf::devconsole {

/// Registers the console's components for scene data and the inspector.
void RegisterTypes(TypeRegistry& types);

/// Registers the types and gives the engine its staff console with its commands: the object
/// search and inspector ("Pellix/Inspect Game Object") and the log ("Console/Log"). The log
/// view hears the log from here on.
void RegisterConsole(Engine& engine);

}  // namespace cf::devconsole
