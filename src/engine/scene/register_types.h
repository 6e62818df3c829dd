#pragma once

#include "engine/core/reflection.h"

namespace cf::scene {

/// Registers the reflected types of this folder: scene objects, components, transforms and
/// templates, so that content can name them.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::scene
