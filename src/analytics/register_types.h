#pragma once

#include "engine/core/reflection.h"

namespace cf::analytics {

/// Registers the reflected types of the analytics library.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::analytics
