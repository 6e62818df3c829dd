#pragma once

#include "engine/core/reflection.h"

namespace cf::toolkit {

/// Registers the toolkit's components, assets, records and enumerations.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::toolkit
