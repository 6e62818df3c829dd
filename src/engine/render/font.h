#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/render/texture.h"

namespace cf {

/// Where one glyph of a font goes, in ems from the pen on the baseline, and where its picture
/// lies in the font's atlas.
struct Glyph {
  glm::vec2 offset{0};  ///< Lower-left corner of the picture, from the pen.
  glm::vec2 size{0};    ///< Zero for blanks.
  float advance = 0;    ///< How far the pen moves on.
  glm::vec4 uv{0};      ///< (u min, v min, u max, v max) in the atlas.
};

/// One glyph placed by `Font::Layout`, in ems, y up from the first line's baseline.
struct PlacedGlyph {
  glm::vec2 min;
  glm::vec2 max;
  glm::vec4 uv;
};

enum class TextAlignment { Left, Center, Right };

/// A TrueType font, rasterised glyph by glyph on first use into one atlas texture (white, with
/// the coverage in alpha). Its ".ttf" loader reads a file; `Font::Default` gives the game's font.
class Font final : public Asset {
 public:
  static void Describe(TypeBuilder<Font>& type);

  Font();
  ~Font() override;

  /// Reads a font file; throws std::runtime_error naming the file when it cannot.
  static std::unique_ptr<Font> FromFile(const std::filesystem::path& file);
  /// The interface font, loaded once for the engine.
  static Ref<Font> Default(Engine& engine);
  static constexpr const char* kDefaultFile =
      "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

  /// The glyph of a code point (the font's blank for one it lacks).
  const Glyph& GetGlyph(char32_t codepoint);
  /// Distance between baselines, in ems.
  float LineHeight() const { return lineHeight; }
  float Ascender() const { return ascender; }
  /// The atlas that glyph pictures come from; it grows its pixels as glyphs are added.
  Ref<Texture2D> Atlas();

  /// Places the glyphs of UTF-8 text, line by line, each line aligned as asked relative to the
  /// widest; `lineSpacing` scales the distance between lines. Returns the block's width and
  /// height in ems through `extent`.
  std::vector<PlacedGlyph> Layout(std::string_view text, TextAlignment alignment, float lineSpacing,
                                  glm::vec2* extent = nullptr);

  /// Pixels an em is rasterised at.
  static constexpr int kPixelsPerEm = 48;
  static constexpr int kAtlasSize = 1024;

 private:
  struct Face;
  std::unique_ptr<Face> face;
  std::unordered_map<char32_t, Glyph> glyphs;
  Ref<Texture2D> atlas;
  glm::ivec2 pen{0};  ///< Where the next glyph goes in the atlas.
  int rowHeight = 0;
  float lineHeight = 1.2f;
  float ascender = 1;
};

}  // namespace cf
