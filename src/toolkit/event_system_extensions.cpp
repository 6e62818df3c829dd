/*
 * Tests the pointer against buttons by walking the hits of a user interface ray cast.
 */
#include "toolkit/event_system_extensions.h"

#include <vector>

#include "engine/platform/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/selectable.h"

namespace cf::EventSystemExtensions {

bool IsTouchOverUIObject(const Ref<EventSystem>& eventSystem) {
  (void)eventSystem;
  const Ref<EventSystem> current = EventSystem::Current();
  if (!current) return false;
  std::vector<RaycastResult> hits;
  current->RaycastAll(Input::Of(Engine::Current()).Position(), hits);
  for (const RaycastResult& hit : hits) {
    const SceneObject* object = hit.gameObject.Get();
    // Every hit is tried, so a button beneath another graphic counts; a hit on a button's child
    // counts only if that child has a Button.
    if (object && object->IsActiveSelf() && object->GetComponent<Button>()) return true;
  }
  return false;
}

}  // namespace cf::EventSystemExtensions
