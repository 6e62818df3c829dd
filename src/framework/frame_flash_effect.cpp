/*
 * Shows a pooled quad in front of the camera for a number of frames. Trigger ends the flash in
 * progress and starts a new routine on the CoroutineHelper. The routine works from settings copied
 * into a Flash, and touches the effect just to record the quad and clear that record at the end.
 */
#include "framework/frame_flash_effect.h"

#include "engine/render/renderer.h"
#include "framework/coroutine_helper.h"
#include "framework/objects_pool.h"

namespace cf {

void FrameFlashEffect::Describe(TypeBuilder<FrameFlashEffect>& type) {
  type.Named("Framework.Effects.FrameFlashEffect")
      .Base<Effect>()
      .Field("flashQuadTemplate", &FrameFlashEffect::flashQuadTemplate)
      .Field("framesCount", &FrameFlashEffect::framesCount)
      .Field("delay", &FrameFlashEffect::delay)
      .Field("nearPlaneCoef", &FrameFlashEffect::nearPlaneCoef)
      .Field("color", &FrameFlashEffect::color)
      .Field("cam", &FrameFlashEffect::cam)
      .Field("flashQuad", &FrameFlashEffect::flashQuad);
}

void FrameFlashEffect::OnCreate() { cam = Camera::Main(); }

void FrameFlashEffect::Trigger() {
  // Stopping the routine skips the hiding at its end, so a quad still showing is hidden here.
  if (PoolableObject* shown = flashQuad.Get()) shown->Owner().SetActive(false);
  flashQuad = nullptr;
  frameFlashRoutine.Stop();
  if (!flashQuadTemplate) return;
  Ref<CoroutineHelper> helper = CoroutineHelper::Instance();
  if (!helper) return;
  frameFlashRoutine =
      helper->StartRoutine(FlashRoutine({Ref<FrameFlashEffect>(this), flashQuadTemplate, cam, color,
                                         delay, nearPlaneCoef, framesCount}));
}

Routine FrameFlashEffect::FlashRoutine(Flash flash) {
  if (flash.delay > 0) co_await Seconds(flash.delay);
  // The pool and template are looked up after the delay, as either may have gone meanwhile.
  Ref<ObjectsPool> pool = ObjectsPool::Instance();
  PoolableObject* source = flash.source.Get();
  if (!pool || !source) co_return;
  Ref<PoolableObject> quad = pool->GetAvailable(*source, true, -1);
  if (!quad) co_return;  // the template's limit is reached: no quad, no flash
  if (FrameFlashEffect* effect = flash.effect.Get()) effect->flashQuad = quad;
  if (Ref<Renderer> renderer = quad->GetComponent<Renderer>()) {
    renderer->SetColor("_BaseColor", flash.color);
    renderer->SetColor("_BaseMap", flash.color);
  }
  if (const Camera* camera = flash.cam.Get()) {
    const Transform& view = camera->GetTransform();
    // Placed once, before the frames are counted: a near plane of 0.3 and a coefficient of 0.01
    // put it 0.31 ahead.
    quad->GetTransform().SetPosition(
        view.Position() + view.Forward() * (camera->NearClipPlane() + flash.nearPlaneCoef));
  }
  for (int32_t frame = 0; frame < flash.framesCount; ++frame) co_await EndOfFrame();
  if (PoolableObject* shown = quad.Get()) shown->Owner().SetActive(false);
  // The record is cleared just when it still names this quad, so another flash's record stays.
  if (FrameFlashEffect* effect = flash.effect.Get(); effect && effect->flashQuad == quad) {
    effect->flashQuad = nullptr;
    effect->frameFlashRoutine = {};
  }
}

}  // namespace cf
