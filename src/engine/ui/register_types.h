#pragma once

#include "engine/core/reflection.h"

namespace cf::ui {

/// Registers the reflected types and choices of this folder: rectangles, canvases, graphics,
/// layout, the event system and its controls, so that content can name them.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::ui
