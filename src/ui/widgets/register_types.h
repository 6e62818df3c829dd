#pragma once

#include "engine/core/reflection.h"

namespace cf::widgets {

/// Registers the interface widgets: skinned and buy buttons, cooldowns, coin counters, bars,
/// message panels and their animator, the segmented resource bar, the safe-area fitter,
/// tooltips, colour binding and the debug panel.
void RegisterTypes(TypeRegistry& types);

}  // namespace cf::widgets
