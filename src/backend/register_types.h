#pragma once

#include "engine/core/reflection.h"

namespace cf::backend {

/// Registers the back-end client's components and enumerations.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::backend
