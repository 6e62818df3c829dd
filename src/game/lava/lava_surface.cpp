/*
 * Keeps a reduced render texture matched to the main camera and composes it over that camera's
 * image. The late update prepares the texture and aligns the splat camera; the image effect then
 * reads what that camera drew. The texture is borrowed from the engine's pool and held across
 * frames.
 */
#include "game/lava/lava_surface.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"

namespace cf::game {

void LavaSurface::Describe(TypeBuilder<LavaSurface>& type) {
  type.Named("Game.LavaSurface")
      .Base<Component>()
      .Field("splatCamera", &LavaSurface::splatCamera)
      .Field("material", &LavaSurface::material)
      .Field("downscale", &LavaSurface::downscale);
}

void LavaSurface::OnLateUpdate() {
  // After the zoom and the shakes have moved the main camera, so that the field lines up.
  const Ref<cf::Camera> main = GetComponent<cf::Camera>();
  if (!main || !splatCamera) return;
  // With a downscale of 4, a 1080 by 1920 image gets a 270 by 480 field. A downscale below 1
  // counts as 1, and each side keeps at least one pixel.
  const glm::ivec2 size = glm::max(main->PixelSize() / std::max(downscale, 1), glm::ivec2(1));
  RenderTexturePool& pool = RenderTexturePool::Of(Engine::Current());
  // A changed size returns the old texture to the pool before another is taken, so only one is
  // held at a time.
  if (field && (field->Width() != size.x || field->Height() != size.y)) {
    pool.ReleaseTemporary(field);
    field = nullptr;
  }
  if (!field) field = pool.GetTemporary(size.x, size.y, 24);
  splatCamera->SetTargetTexture(field);
  splatCamera->SetOrthographicSize(main->OrthographicSize());
  splatCamera->SetNearClipPlane(main->NearClipPlane());
  splatCamera->SetFarClipPlane(main->FarClipPlane());
  // A lower depth makes the splat camera draw first, so the field is filled before the main
  // camera's effect samples it.
  splatCamera->SetDepth(main->Depth() - 1);
}

void LavaSurface::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  if (!material || !field) {
    Graphics::Blit(&source, &destination);
    return;
  }
  material->SetTexture(kFieldTexture, field);
  Graphics::Blit(&source, &destination, material.Get());
}

void LavaSurface::OnDestroy() {
  if (field) RenderTexturePool::Of(Engine::Current()).ReleaseTemporary(field);
}

}  // namespace cf::game
