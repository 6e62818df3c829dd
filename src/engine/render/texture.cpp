/*
 * Stores a texture's pixels in CPU memory as 8-bit colours and converts them to and from float
 * colours, PNG and encoded images. Rows run from the bottom up in one array, so pixel (x, y) is at
 * `y * width + x`, and images are flipped on the way in and out. Changes of size, filter or wrap,
 * and a loaded image, call `Changed`; the pixel setters write the array without calling it. Block
 * access checks its range and throws, while single pixels tolerate coordinates outside.
 */
#include "engine/render/texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace cf {

namespace {

Color32 ToColor32(glm::vec4 color) {
  // Clamping comes first, since a value such as 1.5 would not fit a byte. Rounding instead of
  // truncating lets stored values survive a round trip: 51 reads as 0.2 and is written as 51
  // again.
  return Color32(glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f));
}

glm::vec4 ToColor(Color32 color) { return glm::vec4(color) / 255.0f; }

}  // namespace

void Texture::Describe(TypeBuilder<Texture>& type) {
  type.Named("Engine.Texture")
      .Base<Asset>()
      .Field("filter", &Texture::filter)
      .Field("wrap", &Texture::wrap);
}

glm::vec4 Texture::TexelSize() const {
  // An empty texture counts as one texel here to avoid dividing by zero, while the last two values
  // still report the true size. A 256x128 texture gives (1/256, 1/128, 256, 128).
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  return {1 / w, 1 / h, static_cast<float>(width), static_cast<float>(height)};
}

void Texture::SetFilter(FilterMode mode) {
  filter = mode;
  Changed();
}

void Texture::SetWrap(WrapMode mode) {
  wrap = mode;
  Changed();
}

void Texture2D::Describe(TypeBuilder<Texture2D>& type) {
  type.Named("Engine.Texture2D").Base<Texture>().Field("mipmaps", &Texture2D::mipmaps);
}

Texture2D::Texture2D(int newWidth, int newHeight, bool useMipmaps) : mipmaps(useMipmaps) {
  Reinitialize(newWidth, newHeight);
}

void Texture2D::Reinitialize(int newWidth, int newHeight) {
  // Tested before anything is assigned, so a refused size leaves the texture as it was.
  if (newWidth < 0 || newHeight < 0) throw std::invalid_argument("a texture size is negative");
  width = newWidth;
  height = newHeight;
  // Old contents are not kept: every pixel becomes zero, alpha included. The factors are widened
  // before multiplying so that the product is not computed in `int`.
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(0));
  Changed();
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
  // Outside coordinates read the nearest edge pixel: x = -3 reads column 0. The inner `max` keeps
  // the upper limit from falling below 0 in an empty texture, which `std::clamp` does not allow.
  x = std::clamp(x, 0, std::max(width - 1, 0));
  y = std::clamp(y, 0, std::max(height - 1, 0));
  return pixels.empty() ? glm::vec4(0) : ToColor(pixels[static_cast<size_t>(y * width + x)]);
}

void Texture2D::SetPixel(int x, int y, glm::vec4 color) {
  // Unlike reading, writing outside does nothing; clamping here would smear colours along the
  // edge.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[static_cast<size_t>(y * width + x)] = ToColor32(color);
}

std::vector<glm::vec4> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
  // A block of zero width or height passes, even at the far edge, and gives an empty result.
  if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width ||
      y + blockHeight > height)
    throw std::out_of_range("the block of pixels reaches outside the texture");
  std::vector<glm::vec4> block;
  block.reserve(static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight));
  for (int row = y; row < y + blockHeight; ++row)
    for (int column = x; column < x + blockWidth; ++column)
      block.push_back(ToColor(pixels[static_cast<size_t>(row * width + column)]));
  return block;
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight,
                          std::span<const glm::vec4> colors) {
  if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width ||
      y + blockHeight > height)
    throw std::out_of_range("the block of pixels reaches outside the texture");
  // Both checks come before the first write, so a throw leaves the pixels untouched.
  if (colors.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight))
    throw std::invalid_argument("the colours do not fill the block");
  // The colours are consumed row by row from the bottom, the order `GetPixels` returns, so a block
  // read there can be written back as it is.
  size_t next = 0;
  for (int row = y; row < y + blockHeight; ++row)
    for (int column = x; column < x + blockWidth; ++column)
      pixels[static_cast<size_t>(row * width + column)] = ToColor32(colors[next++]);
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
  if (colors.size() != pixels.size())
    throw std::invalid_argument("the colours do not fill the texture");
  std::copy(colors.begin(), colors.end(), pixels.begin());
}

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight,
                            std::span<const Color32> colors) {
  if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width ||
      y + blockHeight > height)
    throw std::out_of_range("the block of pixels reaches outside the texture");
  if (colors.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight))
    throw std::invalid_argument("the colours do not fill the block");
  // Copies whole rows, as the colours need no conversion. In a texture 8 wide, a block at (2, 1)
  // starts at index 10 and its next row at 18.
  for (int row = 0; row < blockHeight; ++row)
    std::copy_n(colors.begin() + static_cast<ptrdiff_t>(row) * blockWidth, blockWidth,
                pixels.begin() + static_cast<ptrdiff_t>(y + row) * width + x);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> encoded;
  if (width == 0 || height == 0) return encoded;
  // PNG rows run from the top down; ours from the bottom up.
  const int stride = width * 4;
  // Starting at the last row with a negative stride flips the image without a copy. At 2x3 pixels
  // the stride is 8 bytes, and rows are read from bytes 16, 8 and 0.
  const auto* lastRow = reinterpret_cast<const unsigned char*>(pixels.data()) +
                        static_cast<ptrdiff_t>(height - 1) * stride;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        // Appends rather than assigns, so output that arrives in several pieces is still joined in
        // order.
        auto* bytes = static_cast<const uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(context)->insert(
            static_cast<std::vector<uint8_t>*>(context)->end(), bytes, bytes + size);
      },
      &encoded, width, height, 4, lastRow, -stride);
  return encoded;
}

// Returns false, with size and pixels unchanged, when the bytes are empty or cannot be decoded. On
// success the texture takes the image's size.
bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return false;
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for four channels whatever the image holds, which lets the result be read as
  // `Color32` below.
  stbi_uc* decoded =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!decoded) return false;
  width = w;
  height = h;
  pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  const auto* rows = reinterpret_cast<const Color32*>(decoded);
  // Decoded rows run from the top down, so they are copied in reverse: with three rows, row 0 here
  // takes decoded row 2.
  for (int y = 0; y < h; ++y)
    std::copy_n(rows + static_cast<ptrdiff_t>(h - 1 - y) * w, w,
                pixels.begin() + static_cast<ptrdiff_t>(y) * w);
  // The decoder allocated this buffer, so it must be freed here, after the copy.
  stbi_image_free(decoded);
  Changed();
  return true;
}

std::unique_ptr<Texture2D> LoadTextureFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  auto texture = std::make_unique<Texture2D>();
  // A file that cannot be opened yields no bytes, which `LoadImage` refuses, so a missing file and
  // an undecodable one both give null.
  if (!texture->LoadImage(bytes)) return nullptr;
  return texture;
}

}  // namespace cf
