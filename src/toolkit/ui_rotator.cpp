/*
 * Turns the component's transform a little each frame, through the reference that OnCreate must
 * store before the first update reads it.
 */
#include "toolkit/ui_rotator.h"

#include "engine/core/engine.h"

namespace cf {

void UIRotator::Describe(TypeBuilder<UIRotator>& type) {
  type.Named("Drune.UI.UIRotator")
      .Base<Component>()
      .Field("rotationSpeed", &UIRotator::rotationSpeed)
      .Field("t", &UIRotator::t);
}

void UIRotator::OnCreate() { t = Ref<Transform>(GetTransform()); }

void UIRotator::OnUpdate() {
  // At 180 degrees a second, a 0.02 s frame adds 3.6 degrees.
  t->SetEulerAngles(t->EulerAngles() + rotationSpeed * Engine::Current().Time().DeltaTime());
}

}  // namespace cf
