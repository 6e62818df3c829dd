/*
 * Builds small coroutines and hands them to the component to run, and offers null-tolerant queries
 * about a component and its object. Empty callbacks are rejected before a coroutine is created, so
 * the error reaches the caller directly.
 */
#include "toolkit/component_extensions.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/argument_null_error.h"
#include "toolkit/scene_object_extensions.h"

namespace cf::Tools::Extensions::ComponentExtensions {

namespace {

bool Exists(const Ref<SceneObject>& object) { return !SceneObjectExtensions::IsDestroyed(object); }

// The arguments are taken by value because the coroutine outlives the call that started it.
Routine CallAfter(double delay, bool usesRealTime, std::function<void()> action) {
  // A delay that is zero, negative or not a number skips the wait altogether.
  if (delay > 0) {
    if (usesRealTime)
      co_await RealSeconds(delay);
    else
      co_await Seconds(delay);
  }
  action();
}

// The object is tested before the condition each frame, so the condition is not called once the
// object is gone.
Routine CallWhen(Ref<SceneObject> object, std::function<bool()> condition,
                 std::function<void()> action) {
  while (Exists(object) && !condition()) co_await NextFrame();
  // The loop also ends when the object disappears, hence the second test.
  if (Exists(object)) action();
}

}  // namespace

bool IsDestroyed(const Ref<Component>& component) {
  // The order matters: the reference must be set before it is followed.
  return !component || !component->IsAlive() || !Exists(component->OwnerRef());
}

RoutineHandle ExecuteWithDelay(Component& component, float delay, std::function<void()> action,
                               bool usesRealTime) {
  if (!action) throw ArgumentNullError("action");
  return component.StartRoutine(CallAfter(delay, usesRealTime, std::move(action)));
}

RoutineHandle Wait(Component& component, std::function<bool()> condition,
                   std::function<void()> action) {
  if (!condition) throw ArgumentNullError("condition");
  if (!action) throw ArgumentNullError("action");
  return component.StartRoutine(
      CallWhen(component.OwnerRef(), std::move(condition), std::move(action)));
}

void ForceDestroy(Component& component, const Ref<Object>& object) {
  (void)component;
  World::Current().Destroy(object);
}

Ref<RectTransform> GetRectTransform(const Ref<Component>& component) {
  const Component* own = component.Get();
  return own ? SceneObjectExtensions::GetRectTransform(own->OwnerRef()) : nullptr;
}

}  // namespace cf::Tools::Extensions::ComponentExtensions
