#pragma once

#include "engine/core/reflection.h"

namespace cf::framework {

/// Registers the game framework's components, assets, records and enumerations: the pool, the
/// callback helper, the shakers and tweens, the save file and its records, the wallet, the
/// static data and the formulas.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::framework
