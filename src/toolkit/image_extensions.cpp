/*
 * Resizes, encodes, loads, cuts out, reads back and tints textures. Functions that make a new
 * texture build it under a unique_ptr, fill it and hand it to the engine through Adopt, so an
 * exception on the way leaks nothing. Pixels come either from memory or from a render target, and
 * two scope classes put the active target and the pooled target back. Rescale differs from the
 * rest: it changes the texture it is given.
 */
#include "toolkit/image_extensions.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/core/adopt.h"
#include "engine/core/engine.h"
#include "engine/render/graphics.h"

namespace cf::ImageExtensions {

namespace {

std::unique_ptr<Texture2D> NewTexture(int width, int height) {
  return std::make_unique<Texture2D>(std::max(width, 0), std::max(height, 0), true);
}

Rect WholeOf(const Texture& texture) {
  return {0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
}

/// Makes `target` the active render target for as long as it lives.
class ActiveTargetScope {
 public:
  // The previous target is saved in the initialiser, before the body replaces it, so nested scopes
  // unwind to the right one.
  explicit ActiveTargetScope(Ref<RenderTexture> target) : previous(Graphics::ActiveTarget()) {
    Graphics::SetActiveTarget(std::move(target));
  }
  ~ActiveTargetScope() { Graphics::SetActiveTarget(previous); }
  ActiveTargetScope(const ActiveTargetScope&) = delete;
  ActiveTargetScope& operator=(const ActiveTargetScope&) = delete;

 private:
  Ref<RenderTexture> previous;
};

/// A temporary render target of the engine's pool, given back when it goes.
class TemporaryTarget {
 public:
  TemporaryTarget(int width, int height)
      : pool(RenderTexturePool::Of(Engine::Current())), target(pool.GetTemporary(width, height)) {}
  ~TemporaryTarget() { pool.ReleaseTemporary(target); }
  TemporaryTarget(const TemporaryTarget&) = delete;
  TemporaryTarget& operator=(const TemporaryTarget&) = delete;

  const Ref<RenderTexture>& Get() const { return target; }

 private:
  // Declared before target because members are initialised in declaration order and target is
  // obtained from pool.
  RenderTexturePool& pool;
  Ref<RenderTexture> target;
};

/// The pixels of a block of `source`, rows from the bottom up. Throws std::out_of_range when the
/// block leaves the texture.
std::vector<Color32> Block32(const Texture2D& source, int x, int y, int width, int height) {
  // Checked before the sizes are cast to size_t, where a negative one would become huge. In a
  // texture 4 wide, x = 3 with width = 2 throws.
  if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > source.Width() ||
      y + height > source.Height())
    throw std::out_of_range("the rectangle reaches outside the texture");
  const std::span<const Color32> all = source.GetPixels32();
  std::vector<Color32> block;
  block.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int row = y; row < y + height; ++row) {
    // Pixels lie row after row: in a texture 4 wide, row 2 and x = 1 start at index 9.
    const auto start = all.begin() + static_cast<ptrdiff_t>(row) * source.Width() + x;
    block.insert(block.end(), start, start + width);
  }
  return block;
}

/// Copies the part of `rect` of `source` that lies inside it to `into`, at the same place
/// relative to the rectangle's corner, as a read-back from a target would.
void CopyFromMemory(const Texture2D& source, Rect rect, Texture2D& into) {
  const int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
  // Clips the rectangle to the source. With a 4 by 4 source, a 3 by 3 copy and the corner at (-1,
  // 2), x runs from 0 to 2 and y from 2 to 4, so a 2 by 2 block lands at (1, 0) of the copy.
  const int fromX = std::max(x, 0), fromY = std::max(y, 0);
  const int toX = std::min(x + into.Width(), source.Width());
  const int toY = std::min(y + into.Height(), source.Height());
  // Without an overlap the copy keeps the pixels it had.
  if (toX <= fromX || toY <= fromY) return;
  into.SetPixels32(fromX - x, fromY - y, toX - fromX, toY - fromY,
                   Block32(source, fromX, fromY, toX - fromX, toY - fromY));
}

}  // namespace

// Keeps the aspect ratio. For 200 by 100 into 100 by 100 the ratios are 0.5 and 1: COVER takes 1
// and stays 200 by 100, the other fit takes 0.5 and gives 100 by 50. The returned reference is the
// one passed in.
Ref<Texture2D> Rescale(const Ref<Texture2D>& texture, int width, int height, RESCALE_MODE fit) {
  Texture2D* own = texture.Get();
  // An empty texture would make the ratios below divide by zero.
  if (!own || own->Width() == 0 || own->Height() == 0) return texture;
  const float ratioX = static_cast<float>(width) / static_cast<float>(own->Width());
  const float ratioY = static_cast<float>(height) / static_cast<float>(own->Height());
  const float scale =
      fit == RESCALE_MODE::COVER ? std::max(ratioX, ratioY) : std::min(ratioX, ratioY);
  own->Reinitialize(std::max(static_cast<int>(scale * static_cast<float>(own->Width())), 0),
                    std::max(static_cast<int>(scale * static_cast<float>(own->Height())), 0));
  return texture;
}

// Makes a new sprite but resizes the old one's texture in place, so whatever else uses that
// texture is affected too.
Ref<Sprite> Rescale(const Ref<Sprite>& sprite, int width, int height, RESCALE_MODE fit) {
  if (!sprite) return nullptr;
  Ref<Texture2D> texture = Rescale(sprite->GetTexture(), width, height, fit);
  return Adopt(
      Engine::Current(),
      std::make_unique<Sprite>(
          texture, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, PIVOT));
}

std::vector<uint8_t> GetBytes(const Ref<Texture2D>& texture) {
  std::vector<uint8_t> encoded;
  if (const Texture2D* own = texture.Get()) encoded = own->EncodeToPNG();
  // A null texture ends here as well, since it leaves the bytes empty.
  if (encoded.empty()) throw std::runtime_error(kEncodingProblem);
  return encoded;
}

// Only an absent value gives null. Bytes that fail to load still give a texture, so a non-null
// result does not prove success.
Ref<Texture2D> LoadTexture(std::optional<std::span<const uint8_t>> bytes) {
  if (!bytes) return nullptr;
  std::unique_ptr<Texture2D> texture = NewTexture(2, 2);
  texture->LoadImage(*bytes);  // a failed load leaves the 2 by 2 texture
  return Adopt(Engine::Current(), std::move(texture));
}

// Gives the texture itself when the sprite is as wide as it, so writing to the result then changes
// the sprite's texture; otherwise gives a new texture cut from the sprite's rectangle.
Ref<Texture2D> GetSpecificTexture(const Ref<Sprite>& sprite, bool canDecompress) {
  const Sprite* own = sprite.Get();
  if (!own) return nullptr;
  const Ref<Texture2D> texture = own->GetTexture();
  const Texture2D* source = texture.Get();
  if (!source) return nullptr;
  const Rect rect = own->GetRect();
  if (rect.width == static_cast<float>(source->Width())) return texture;

  // Blocks of a PVRTC texture cannot be cut out of it: only a drawn copy gives them.
  if (source->FormatName().find("PVRTC") != std::string_view::npos) {
    if (!canDecompress) {
      Engine::Current().Logger().Error(
          fmt::format("Sprite's texture '{}' is compressed!", source->Name()));
      return nullptr;
    }
    try {
      return DecompressTexture2D(sprite);
    } catch (const std::exception& error) {
      Engine::Current().Logger().Error(error.what());
      return nullptr;
    }
  }

  try {
    std::unique_ptr<Texture2D> copy =
        NewTexture(static_cast<int>(rect.width), static_cast<int>(rect.height));
    // Uses the copy's size, not the rectangle's, so the block matches it after fractions are cut
    // off: a width of 10.7 reads 10 pixels.
    copy->SetPixels32(0, 0, copy->Width(), copy->Height(),
                      Block32(*source, static_cast<int>(rect.x), static_cast<int>(rect.y),
                              copy->Width(), copy->Height()));
    copy->Apply();
    return Adopt(Engine::Current(), std::move(copy));
  } catch (const std::exception&) {
    // A rectangle that leaves the texture ends here as null, with no log entry, unlike the
    // failures above.
    return nullptr;
  }
}

// With a graphics device the whole texture is drawn to a target of its own size, so the rectangle
// means the same place in both; without one the pixels are copied from memory.
Ref<Texture2D> DecompressTexture2D(const Ref<Texture2D>& source, Rect rect) {
  const Texture2D* own = source.Get();
  if (!own) return nullptr;
  std::unique_ptr<Texture2D> copy =
      NewTexture(static_cast<int>(rect.width), static_cast<int>(rect.height));
  if (Graphics::HasDevice()) {
    TemporaryTarget drawn(own->Width(), own->Height());
    Graphics::Blit(own, drawn.Get().Get());
    // Declared after the temporary target and so destroyed first: the previous target is active
    // again before this one returns to the pool.
    ActiveTargetScope reading(drawn.Get());
    Graphics::ReadPixels(*copy, rect, 0, 0);
  } else {
    CopyFromMemory(*own, rect, *copy);
  }
  copy->Apply();
  return Adopt(Engine::Current(), std::move(copy));
}

Ref<Texture2D> DecompressTexture2D(const Ref<Texture2D>& source) {
  const Texture2D* own = source.Get();
  return own ? DecompressTexture2D(source, WholeOf(*own)) : nullptr;
}

Ref<Texture2D> DecompressTexture2D(const Ref<Sprite>& sprite) {
  const Sprite* own = sprite.Get();
  return own ? DecompressTexture2D(own->GetTexture(), own->GetRect()) : nullptr;
}

// Ignores the sprite's rectangle and copies all of its texture.
Ref<Texture2D> DecompressFullTexture2D(const Ref<Sprite>& sprite) {
  const Sprite* own = sprite.Get();
  return own ? DecompressTexture2D(own->GetTexture()) : nullptr;
}

Ref<Texture2D> GetTexture2D(const Ref<RenderTexture>& renderTexture) {
  const RenderTexture* own = renderTexture.Get();
  if (!own) return nullptr;
  std::unique_ptr<Texture2D> copy = NewTexture(own->Width(), own->Height());
  {
    // The inner block restores the previous target as soon as the pixels are read.
    ActiveTargetScope reading(renderTexture);
    Graphics::ReadPixels(*copy, WholeOf(*own), 0, 0);
  }
  copy->Apply();
  return Adopt(Engine::Current(), std::move(copy));
}

Ref<Texture2D> Colorize(const Ref<Texture2D>& texture, glm::vec4 color) {
  const Texture2D* source = texture.Get();
  if (!source) return nullptr;
  try {
    std::unique_ptr<Texture2D> tinted = NewTexture(source->Width(), source->Height());
    std::vector<glm::vec4> pixels = source->GetPixels();
    // Multiplies the colour channels and keeps the pixel's own alpha; the alpha of the tint is
    // ignored. A pixel (0.5, 1, 0.2, 0.5) tinted with (1, 0.5, 0, 0.3) becomes (0.5, 0.5, 0, 0.5).
    for (glm::vec4& pixel : pixels) pixel = glm::vec4(glm::vec3(pixel) * glm::vec3(color), pixel.a);
    tinted->SetPixels(pixels);
    tinted->Apply();
    return Adopt(Engine::Current(), std::move(tinted));
  } catch (const std::exception& error) {
    Engine::Current().Logger().Error(error.what());
    // On failure the caller gets the untinted original, so the result is not always a new texture.
    return texture;
  }
}

}  // namespace cf::ImageExtensions
