/*
 * Drives a warning popup through one shared reference kept in the current engine's state.
 * DisplayWarning and OnClose both look the popup up there when they act, so it must be set before
 * either can have an effect.
 */
#include "toolkit/environment_checker.h"

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "toolkit/component_extensions.h"

namespace cf {

namespace {

/// The popup's animator, or null when there is no popup or it has none.
Animator* PopupAnimator() {
  EnvironmentCheckerBehaviour* popup = EnvironmentChecker::environmentCheckerBehaviour().Get();
  return popup ? popup->animator.Get() : nullptr;
}

}  // namespace

void EnvironmentCheckerBehaviour::Describe(TypeBuilder<EnvironmentCheckerBehaviour>& type) {
  type.Named("Drune.EnvironmentCheckerBehaviour")
      .Base<Component>()
      .Field("animator", &EnvironmentCheckerBehaviour::animator)
      .Method("OnClose", &EnvironmentCheckerBehaviour::OnClose);
}

// Acts on the registered popup, which need not be the component the call was made on.
void EnvironmentCheckerBehaviour::OnClose() {
  EnvironmentCheckerBehaviour* popup = EnvironmentChecker::environmentCheckerBehaviour().Get();
  if (!popup) return;
  if (Animator* shown = PopupAnimator()) shown->SetTrigger("Close");
  // The object may be destroyed during the delay, so the callback holds a reference and tests it
  // first.
  Ref<SceneObject> object = popup->OwnerRef();
  Tools::Extensions::ComponentExtensions::ExecuteWithDelay(*popup, 1, [object] {
    if (object) World::Current().Destroy(*object);
  });
}

Ref<EnvironmentCheckerBehaviour>& EnvironmentChecker::environmentCheckerBehaviour() {
  return Engine::Current().Static<State>().popup;
}

Routine EnvironmentChecker::DisplayWarning() {
  co_await RealSeconds(1);
  // Looked up after the wait, so a popup registered or removed meanwhile is taken into account.
  if (Animator* shown = PopupAnimator()) shown->SetTrigger("Show");
}

}  // namespace cf
