/*
 * Aims the object's transform along WorldDirection in the late update; adding the transform's own
 * position turns that direction into the world point that LookAt is given.
 */
#include "framework/force_look_rotation.h"

namespace cf {

void ForceLookRotation::Describe(TypeBuilder<ForceLookRotation>& type) {
  type.Named("Framework.Utils.ForceLookRotation")
      .Base<Component>()
      .Field("WorldDirection", &ForceLookRotation::WorldDirection);
}

void ForceLookRotation::OnCreate() { lookTransform = GetTransform(); }

void ForceLookRotation::OnLateUpdate() {
  if (WorldDirection == glm::vec3(0) || !lookTransform) return;
  lookTransform->LookAt(lookTransform->Position() + WorldDirection);
}

}  // namespace cf
