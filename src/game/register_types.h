#pragma once

#include "engine/core/reflection.h"

namespace cf::game {

/// Registers the game's components, data assets and records for scene data and the inspector.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::game
