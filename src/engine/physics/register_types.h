#pragma once

#include "engine/core/reflection.h"

namespace cf {

/// Registers the physics library's components, records and choices.
void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace cf
