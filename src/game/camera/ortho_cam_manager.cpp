/*
 * Gathers cameras and quads when authored and applies one size to them on creation or on request.
 * Gathering fills only empty lists, so clearing them lets the next authoring pass collect afresh.
 */
#include "game/camera/ortho_cam_manager.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace cf {

void OrthoCamManager::Describe(TypeBuilder<OrthoCamManager>& type) {
  type.Named("Game.OrthoCamManager")
      .Base<Component>()
      .Field("orthoSize", &OrthoCamManager::orthoSize)
      .Field("cams", &OrthoCamManager::cams)
      .Field("quads", &OrthoCamManager::quads)
      .Method("UpdateCams", &OrthoCamManager::UpdateCams)
      .Method("ClearSerializedCams", &OrthoCamManager::ClearSerializedCams);
}

void OrthoCamManager::OnAuthor() {
  if (cams.empty()) cams = Owner().GetComponentsInChildren<Camera>(true);
  if (quads.empty()) quads = Owner().GetComponentsInChildren<MeshRenderer>(true);
}

void OrthoCamManager::UpdateCams() {
  for (const Ref<Camera>& cam : cams)
    if (Camera* camera = cam.Get()) camera->SetOrthographicSize(orthoSize);
  // The orthographic size is half the view's height, so a unit quad needs twice that: size 20
  // gives a scale of 40.
  for (const Ref<MeshRenderer>& quad : quads)
    if (MeshRenderer* renderer = quad.Get())
      renderer->GetTransform().SetLocalScale(glm::vec3(orthoSize * 2));
}

void OrthoCamManager::ClearSerializedCams() {
  cams.clear();
  quads.clear();
}

}  // namespace cf
