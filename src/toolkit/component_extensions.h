#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace cf {
class RectTransform;
}

/// Delayed and conditional actions on a component. The routines they start belong to the
/// component, so they end with it or when its object is deactivated. Main thread.
namespace cf::Tools::Extensions::ComponentExtensions {

/// True when the component is unset, gone or being destroyed, or so is its object.
bool IsDestroyed(const Ref<Component>& component);

/// Calls `action` after `delay` seconds, of real time when `usesRealTime` (so also through slow
/// motion and a time scale of 0), else of game time. With a delay of 0 or less, `action` runs
/// before this returns. Throws ArgumentNullError("action") when it is empty.
RoutineHandle ExecuteWithDelay(Component& component, float delay, std::function<void()> action,
                               bool usesRealTime = false);

/// Checks `condition` now and then once a frame; when it holds, calls `action`. The action never
/// runs once the component's object is destroyed. Throws ArgumentNullError for an empty argument.
RoutineHandle Wait(Component& component, std::function<bool()> condition,
                   std::function<void()> action);

/// Destroys `object` at the end of the frame.
void ForceDestroy(Component& component, const Ref<Object>& object);

/// The transform of the component's object when it is an interface rectangle; null otherwise,
/// and for a component that is gone.
Ref<RectTransform> GetRectTransform(const Ref<Component>& component);

}  // namespace cf::Tools::Extensions::ComponentExtensions
