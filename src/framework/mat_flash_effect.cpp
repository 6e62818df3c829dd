/*
 * Swaps the materials of a set of renderers for a while. OnCreate records the renderers and their
 * materials, FlashRoutine puts the flash material on and later calls RestoreMaterials, and Trigger
 * and OnDisable restore too because they may stop the routine midway.
 */
#include "framework/mat_flash_effect.h"

namespace cf {

void MatFlashEffect::Describe(TypeBuilder<MatFlashEffect>& type) {
  type.Named("Framework.Effects.MatFlashEffect")
      .Base<Effect>()
      .Field("flashMat", &MatFlashEffect::flashMat)
      .Field("overrideColor", &MatFlashEffect::overrideColor)
      .Field("parent", &MatFlashEffect::parent)
      .Field("delay", &MatFlashEffect::delay)
      .Field("framesCount", &MatFlashEffect::framesCount)
      .Field("renderers", &MatFlashEffect::renderers);
}

void MatFlashEffect::OnCreate() {
  if (!parent) parent = Ref<Transform>(GetTransform());
  // Replaces whatever list the field held. Renderers added below the parent later do not flash,
  // and materials changed later are overwritten by the recorded ones at the next restore.
  renderers = parent->Owner().GetComponentsInChildren<Renderer>();
  renderToMat.clear();
  for (const Ref<Renderer>& renderer : renderers)
    renderToMat.emplace_back(renderer, renderer->Materials());
}

void MatFlashEffect::OnDisable() {
  flashRoutine.Stop();  // a component switched off alone keeps its routines
  RestoreMaterials();
}

void MatFlashEffect::Trigger() {
  // Before the first flash there is nothing to put back.
  if (everStarted) {
    flashRoutine.Stop();
    RestoreMaterials();
  }
  everStarted = true;
  flashRoutine = StartRoutine(FlashRoutine());
}

void MatFlashEffect::RestoreMaterials() {
  for (auto& [renderer, materials] : renderToMat)
    if (Renderer* live = renderer.Get()) live->SetMaterials(materials);
}

Routine MatFlashEffect::FlashRoutine() {
  co_await Seconds(delay);
  if (Material* material = flashMat.Get()) {
    material->SetColor(overrideColor);
    // The whole list is replaced, so a renderer with three materials has one during the flash.
    for (const Ref<Renderer>& renderer : renderers)
      if (Renderer* live = renderer.Get()) live->SetMaterials({flashMat});
  }
  for (int32_t frame = 0; frame < framesCount; ++frame) co_await EndOfFrame();
  RestoreMaterials();
}

}  // namespace cf
