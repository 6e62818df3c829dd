#pragma once

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"

namespace cf::game {

/// Draws the lava as one glowing liquid rather than a heap of balls. On the main camera: its
/// `splatCamera` (a child of it, which sees only the lava's layers and, through a depth mask, what
/// hides them) adds the lava's particles up into a small field texture; this effect then lays
/// the liquid over the camera's image wherever the field passes the material's threshold, with a
/// rim in the material's "_StrokeColor".
class LavaSurface final : public Component, public ImageEffect {
 public:
  static void Describe(TypeBuilder<LavaSurface>& type);

  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

  static constexpr const char* kFieldTexture = "_FieldTex";

  Ref<cf::Camera> splatCamera;
  Ref<Material> material;  ///< Of shaders/liquid_surface; the boosts recolour its rim.
  int32_t downscale = 4;   ///< The field has this many times fewer pixels across and up.

 protected:
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  Ref<RenderTexture> field;
};

}  // namespace cf::game
