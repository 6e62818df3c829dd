/*
 * Set-up clears the marks texture, fits the camera over the ground, then hands the texture and the
 * covered rectangle to the materials. The rectangle is read back from the camera, so fitting has
 * to come before publishing. After that only the camera manager's shake events act here, switching
 * the marks camera off and on.
 */
#include "game/camera/burn_effect.h"

#include <algorithm>

#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/camera/cam_manager.h"

namespace cf {

void BurnEffect::Describe(TypeBuilder<BurnEffect>& type) {
  type.Named("Game.BurnEffect")
      .Base<IOCBehaviour>()
      .Field("burnRenderTexture", &BurnEffect::burnRenderTexture)
      .Field("camManager", &BurnEffect::camManager, Dependency{})
      .Field("camera", &BurnEffect::camera)
      .Field("ground", &BurnEffect::ground)
      .Field("burnMaterials", &BurnEffect::burnMaterials);
}

void BurnEffect::DOInit() {
  if (RenderTexture* marks = burnRenderTexture.Get())
    Graphics::ClearRenderTarget(marks, true, true, glm::vec4(0));
  FitCameraOverGround();
  PublishMarks();
  // The steps above work without a manager; only the pause during shakes is lost.
  if (!camManager) return;
  camManager->startShakeEvent.Add(this, &BurnEffect::OnStartShake);
  camManager->endShakeEvent.Add(this, &BurnEffect::OnEndShake);
}

void BurnEffect::DoDestroy() {
  if (!camManager) return;
  camManager->startShakeEvent.Remove(this, &BurnEffect::OnStartShake);
  camManager->endShakeEvent.Remove(this, &BurnEffect::OnEndShake);
}

void BurnEffect::FitCameraOverGround() {
  cf::Camera* marks = camera.Get();
  Renderer* board = ground.Get();
  if (!marks || !board) return;
  const Bounds bounds = board->WorldBounds();
  Transform& place = marks->Owner().GetTransform();
  place.SetPosition({bounds.center.x, bounds.Max().y + kCameraHeight, bounds.center.z});
  // Looking down, with +X to the right of its picture and +Z up it.
  place.SetEulerAngles({90, 0, 0});
  // The lower bound keeps the division below finite when the aspect is zero.
  const float aspect = std::max(marks->Aspect(), 1e-3f);
  // The orthographic size is half the view's height, so the larger of the two needs covers both
  // directions: extents of 30 on x and 10 on z at aspect 2 give max(10, 15) = 15, a view 60 wide.
  marks->SetOrthographicSize(std::max(bounds.extents.z, bounds.extents.x / aspect));
  marks->SetNearClipPlane(1);
  // The camera stands kCameraHeight above the ground's top, which puts the far plane one unit
  // below its bottom.
  marks->SetFarClipPlane(kCameraHeight + bounds.Size().y + 1);
}

void BurnEffect::PublishMarks() {
  cf::Camera* marks = camera.Get();
  if (!marks || !burnRenderTexture) return;
  const glm::vec3 centre = marks->Owner().GetTransform().Position();
  const float halfDepth = marks->OrthographicSize();
  const float halfWidth = halfDepth * marks->Aspect();
  if (halfDepth <= 0 || halfWidth <= 0) return;
  // With these values (x - rect.x) * rect.z runs from 0 to 1 across the view: centre 0 and half
  // width 20 give -20 and 0.025, so x = 20 maps to 1.
  const glm::vec4 rect(centre.x - halfWidth, centre.z - halfDepth, 0.5f / halfWidth,
                       0.5f / halfDepth);
  for (const Ref<Material>& material : burnMaterials) {
    if (!material) continue;
    material->SetTexture(kBurnMap, burnRenderTexture);
    material->SetVector(kBurnRect, rect);
  }
}

void BurnEffect::OnStartShake() {
  if (cf::Camera* marks = camera.Get()) marks->SetEnabled(false);
}

void BurnEffect::OnEndShake() {
  if (cf::Camera* marks = camera.Get()) marks->SetEnabled(true);
}

}  // namespace cf
