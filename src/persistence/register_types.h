#pragma once

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace cf::persistence {

/// Registers the reflected types of the persistence library.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::persistence

namespace cf {

/// Registers the persistence library with an engine: its types, the data cache's logout list
/// (read now, on the main thread), and the data cache's start after the first scene has loaded.
/// Call once, on the main thread, before the first scene loads.
void RegisterPersistence(Engine& engine);

}  // namespace cf
