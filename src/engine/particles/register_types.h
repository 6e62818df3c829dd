#pragma once

#include "engine/core/reflection.h"

namespace cf {

/// Registers the particle library's component, module records and choices.
void RegisterParticleTypes(TypeRegistry& types);

}  // namespace cf
