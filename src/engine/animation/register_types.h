#pragma once

#include "engine/core/reflection.h"

namespace cf::animation {

/// Registers the reflected types of this folder: the ease names, clips, animator controllers and
/// override sets, state behaviours and the animator, so that content can name them.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::animation
