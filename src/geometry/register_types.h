#pragma once

#include "engine/core/reflection.h"

namespace cf::geometry {

/// Registers the reflected types of this folder.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::geometry
