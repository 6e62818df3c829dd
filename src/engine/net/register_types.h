#pragma once

#include "engine/core/reflection.h"

namespace cf::net {

/// Registers the reflected types of this folder: asset bundles.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::net
