#include "game/camera/burn_effect.h"

#include "engine/render/graphics.h"
#include "game/camera/cam_manager.h"

namespace cf {

void BurnEffect::Describe(TypeBuilder<BurnEffect>& type) {
  type.Named("Game.BurnEffect")
      .Base<IOCBehaviour>()
      .Field("burnRenderTexture", &BurnEffect::burnRenderTexture)
      .Field("camManager", &BurnEffect::camManager, Dependency{})
      .Field("camera", &BurnEffect::camera);
}

void BurnEffect::DOInit() {
  if (RenderTexture* marks = burnRenderTexture.Get())
    Graphics::ClearRenderTarget(marks, true, true, glm::vec4(0));
  if (!camManager) return;
  camManager->startShakeEvent.Add(this, &BurnEffect::OnStartShake);
  camManager->endShakeEvent.Add(this, &BurnEffect::OnEndShake);
}

void BurnEffect::DoDestroy() {
  if (!camManager) return;
  camManager->startShakeEvent.Remove(this, &BurnEffect::OnStartShake);
  camManager->endShakeEvent.Remove(this, &BurnEffect::OnEndShake);
}

void BurnEffect::OnStartShake() {
  if (cf::Camera* marks = camera.Get()) marks->SetEnabled(false);
}

void BurnEffect::OnEndShake() {
  if (cf::Camera* marks = camera.Get()) marks->SetEnabled(true);
}

}  // namespace cf
