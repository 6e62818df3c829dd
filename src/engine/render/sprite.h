#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/asset.h"
#include "engine/core/rect.h"
#include "engine/render/texture.h"

namespace cf {

/// A rectangle of a texture to draw as a picture: where it lies in the texture, its pivot, the
/// border kept unstretched when it is nine-sliced, and how many of its pixels make a world unit.
class Sprite final : public Asset {
 public:
  static void Describe(TypeBuilder<Sprite>& type);

  Sprite() = default;
  /// `rect` in texels from the bottom left; `pivot` from (0, 0) at the bottom left to (1, 1).
  Sprite(Ref<Texture2D> texture, Rect rect, glm::vec2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100, glm::vec4 border = {});

  Ref<Texture2D> GetTexture() const { return texture; }
  Rect GetRect() const { return rect; }
  glm::vec2 Pivot() const { return pivot; }
  /// Left, bottom, right and top, in texels.
  glm::vec4 Border() const { return border; }
  float PixelsPerUnit() const { return pixelsPerUnit; }
  /// The rectangle in texture coordinates: (u min, v min, u max, v max).
  glm::vec4 UVRect() const;
  /// The size in world units.
  glm::vec2 Size() const { return rect.Size() / pixelsPerUnit; }

 protected:
  void OnLoaded() override;

 private:
  Ref<Texture2D> texture;
  Rect rect;  ///< Empty: the whole texture.
  glm::vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  glm::vec4 border{0};
};

}  // namespace cf
