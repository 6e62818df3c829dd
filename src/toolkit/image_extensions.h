#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/rect.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

/// Picture operations over textures, sprites and render textures: resizing to a box, PNG bytes,
/// a sprite's own pixels, readable copies drawn through a temporary render target, read-back and
/// tinting. Main thread.
///
/// Every texture made here is a new Texture2D of the engine's one colour format, with mipmaps,
/// owned by the caller: it lives until the caller destroys it (World::Destroy).
namespace cf::ImageExtensions {

enum class RESCALE_MODE {
  FIT = 0,    ///< The whole picture fits inside the box.
  COVER = 1,  ///< The picture covers the whole box.
};

/// The pivot of the sprites that Rescale makes: the centre.
inline constexpr glm::vec2 PIVOT{0.5f, 0.5f};

/// What GetBytes throws when a texture gives no PNG.
inline constexpr const char* kEncodingProblem =
    "Problem with image. Go to the Console to get details.";

/// Resizes `texture` in place to fit inside (FIT) or cover (COVER) the box `width` by `height`,
/// keeping its aspect: both sides are scaled by the smaller (FIT) or the larger (COVER) of the
/// box's ratios to them, then truncated. Its pixels are not resampled: they become transparent
/// black. Returns `texture`; a null or empty texture is returned untouched.
Ref<Texture2D> Rescale(const Ref<Texture2D>& texture, int width, int height, RESCALE_MODE fit);
/// Rescales the sprite's texture so, then gives a new sprite over the rectangle (0, 0, width,
/// height) of it, with pivot PIVOT. Null for a null sprite.
Ref<Sprite> Rescale(const Ref<Sprite>& sprite, int width, int height, RESCALE_MODE fit);

/// The PNG encoding of `texture`. Throws std::runtime_error(kEncodingProblem) when there is none
/// (a null or empty texture).
std::vector<uint8_t> GetBytes(const Ref<Texture2D>& texture);

/// Null for absent bytes; otherwise a new texture holding the decoded picture, or a 2 by 2
/// transparent one when the bytes are no picture.
Ref<Texture2D> LoadTexture(std::optional<std::span<const uint8_t>> bytes);

/// The sprite's own pixels: its texture itself when the sprite is as wide as it, else a new
/// texture of the sprite's rectangle. A texture in a compressed block format is copied through
/// DecompressTexture2D when `canDecompress`, and refused with a logged error when not. Null for a
/// null sprite, and when the pixels cannot be copied (a rectangle that leaves the texture).
Ref<Texture2D> GetSpecificTexture(const Ref<Sprite>& sprite, bool canDecompress);

/// A readable copy of the rectangle `rect` of `source`, drawn whole into a temporary render
/// target and read back from it; the active render target is left as it was. With no GPU the
/// pixels are copied from memory instead, which gives the same picture. Null for a null source.
Ref<Texture2D> DecompressTexture2D(const Ref<Texture2D>& source, Rect rect);
/// The same for the whole texture.
Ref<Texture2D> DecompressTexture2D(const Ref<Texture2D>& source);
/// The same for the sprite's rectangle of its texture; null for a null sprite.
Ref<Texture2D> DecompressTexture2D(const Ref<Sprite>& sprite);
/// The same for the whole texture behind the sprite; null for a null sprite.
Ref<Texture2D> DecompressFullTexture2D(const Ref<Sprite>& sprite);

/// A new texture of the render texture's size holding its pixels, read back with it made the
/// active target for the read (the previous target is restored; the render texture is not
/// released). Null for a null render texture. With no GPU a render texture holds nothing, and
/// the copy is transparent black.
Ref<Texture2D> GetTexture2D(const Ref<RenderTexture>& renderTexture);

/// A new texture of the source's pixels with red, green and blue each multiplied by `color`'s,
/// alpha unchanged. Null for a null texture; when the pixels cannot be read or written, the error
/// is logged and `texture` itself is returned.
Ref<Texture2D> Colorize(const Ref<Texture2D>& texture, glm::vec4 color);

}  // namespace cf::ImageExtensions
