#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/rect.h"

namespace cf {

/// A pixel of 8 bits a channel: red, green, blue, alpha.
using Color32 = glm::u8vec4;

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

/// Base of what a shader samples: pictures kept in memory and render targets.
class Texture : public Asset {
 public:
  static void Describe(TypeBuilder<Texture>& type);

  int Width() const { return width; }
  int Height() const { return height; }
  /// (1 / width, 1 / height, width, height), as shaders receive it.
  glm::vec4 TexelSize() const;
  FilterMode Filter() const { return filter; }
  void SetFilter(FilterMode mode);
  WrapMode Wrap() const { return wrap; }
  void SetWrap(WrapMode mode);

  /// Grows with every change that the GPU copy must follow.
  uint64_t Version() const { return version; }

 protected:
  void Changed() { ++version; }

  int width = 0;
  int height = 0;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;

 private:
  uint64_t version = 1;
};

/// A picture kept in memory, 8 bits a channel, rows from the bottom up. Pixels changed with
/// SetPixel(s) reach the GPU at the next `Apply`. The ".png" loader makes one from a file.
class Texture2D final : public Texture {
 public:
  static void Describe(TypeBuilder<Texture2D>& type);

  Texture2D() = default;
  /// A texture of this size, all pixels transparent black.
  Texture2D(int width, int height, bool mipmaps = false);

  /// Changes the size; the pixels become transparent black.
  void Reinitialize(int newWidth, int newHeight);
  bool HasMipmaps() const { return mipmaps; }
  /// The name of the pixel format, as a device would report it.
  std::string_view FormatName() const { return "RGBA32"; }

  glm::vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, glm::vec4 color);
  /// The pixels of a block, rows from the bottom up; the block must lie inside the texture.
  std::vector<glm::vec4> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  std::vector<glm::vec4> GetPixels() const { return GetPixels(0, 0, width, height); }
  void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const glm::vec4> colors);
  void SetPixels(std::span<const glm::vec4> colors) { SetPixels(0, 0, width, height, colors); }
  std::span<const Color32> GetPixels32() const { return pixels; }
  void SetPixels32(std::span<const Color32> colors);
  /// Sets a block of pixels, rows from the bottom up; the block must lie inside the texture.
  void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors);
  /// Hands the pixels to the GPU (at its next use).
  void Apply() { Changed(); }

  /// The picture as PNG; empty when it cannot be encoded (an empty texture).
  std::vector<uint8_t> EncodeToPNG() const;
  /// Replaces size and pixels with those of an encoded picture (PNG, JPEG, ...); false, leaving
  /// the texture as it was, when the bytes are no picture.
  bool LoadImage(std::span<const uint8_t> bytes);

 private:
  std::vector<Color32> pixels;
  bool mipmaps = false;
};

/// Reads a PNG file into a new texture, for the ".png" asset loader; null when it is unreadable.
std::unique_ptr<Texture2D> LoadTextureFile(const std::filesystem::path& file);

}  // namespace cf
