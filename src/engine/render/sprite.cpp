/*
 * Holds a texture rectangle and converts it from texels to texture coordinates, filling in the
 * whole texture on load when no rectangle was given.
 */
#include "engine/render/sprite.h"

namespace cf {

void Sprite::Describe(TypeBuilder<Sprite>& type) {
  type.Named("Engine.Sprite")
      .Base<Asset>()
      .Field("texture", &Sprite::texture)
      .Field("rect", &Sprite::rect)
      .Field("pivot", &Sprite::pivot)
      .Field("pixelsPerUnit", &Sprite::pixelsPerUnit)
      .Field("border", &Sprite::border);
}

Sprite::Sprite(Ref<Texture2D> newTexture, Rect newRect, glm::vec2 newPivot, float newPixelsPerUnit,
               glm::vec4 newBorder)
    : texture(std::move(newTexture)),
      rect(newRect),
      pivot(newPivot),
      pixelsPerUnit(newPixelsPerUnit),
      border(newBorder) {}

void Sprite::OnLoaded() {
  const Texture2D* own = texture.Get();
  // One side of zero or less is enough to replace the whole rectangle, position included.
  if (own && (rect.width <= 0 || rect.height <= 0))
    rect = {0, 0, static_cast<float>(own->Width()), static_cast<float>(own->Height())};
}

glm::vec4 Sprite::UVRect() const {
  const Texture2D* own = texture.Get();
  // Without a sized texture the full range is returned, which also avoids dividing by zero.
  // Otherwise a 64x64 rectangle at (64, 32) in a 256x128 texture gives (0.25, 0.25, 0.5, 0.75).
  if (!own || own->Width() == 0 || own->Height() == 0) return {0, 0, 1, 1};
  const glm::vec2 size(own->Width(), own->Height());
  return {rect.Min() / size, rect.Max() / size};
}

}  // namespace cf
