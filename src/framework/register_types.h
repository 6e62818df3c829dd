#pragma once

#include "engine/core/reflection.h"

namespace cf::framework {

/// Registers the game framework's components, assets, records and enumerations: the pool, the
/// callback helper, the shakers and tweens, the feedback effects and state savers, haptics, the
/// contact forwarders, the ranges and random sequences, the small scene and interface components,
/// the save file and its records, the wallet, the static data, the formulas and the button skins.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::framework
