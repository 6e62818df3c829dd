/*
 * Falls back to the main camera at the first frame if none is set, then aims the object at the
 * camera's position on each late update, or leaves it alone without a camera.
 */
#include "game/camera/billboard.h"

#include "engine/scene/transform.h"

namespace cf {

void Billboard::Describe(TypeBuilder<Billboard>& type) {
  type.Named("Framework.Utils.Billboard").Base<Component>().Field("cam", &Billboard::cam);
}

void Billboard::OnFirstFrame() {
  if (!cam) cam = Camera::Main();
}

void Billboard::OnLateUpdate() {
  if (const Camera* camera = cam.Get()) GetTransform().LookAt(camera->GetTransform().Position());
}

}  // namespace cf
