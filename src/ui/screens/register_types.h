#pragma once

#include "engine/core/reflection.h"

namespace cf::screens {

/// Registers the screens' types.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::screens
