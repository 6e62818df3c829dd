#pragma once

#include "engine/ui/event_system.h"

/// Questions about the pointer and the interface. Main thread.
namespace cf::EventSystemExtensions {

/// Whether the pointer is over a button: a ray cast at the pointer's position through the current
/// event system (the one given does not enter) hits an object that is active itself and carries a
/// Button. False when there is no current event system.
bool IsTouchOverUIObject(const Ref<EventSystem>& eventSystem);

}  // namespace cf::EventSystemExtensions
