/*
 * Rasterises glyphs with FreeType when they are first asked for and packs them into white textures
 * whose alpha is the coverage. GetGlyph works at one fixed size and measures in ems, which Layout
 * uses to place text; GetPixelGlyph keeps one entry per size and weight and measures in pixels.
 * Both share one face, so each sets its size before loading. Each atlas fills in rows from the
 * bottom, with a pen for the next free spot, and only the pixel atlas starts over when it is full.
 */
#include "engine/render/font.h"

#include <fmt/format.h>
#include <ft2build.h>

#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <stdexcept>

#include "engine/core/adopt.h"
#include "engine/core/utf8.h"

namespace cf {

// Owns the FreeType handles. The destructor frees the face before the library it came from, and
// its null checks cover a FromFile that threw halfway.
struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int pixelsPerEm = 0;  ///< The size the face is set to.
  void SetSize(int size) {
    // Changing the size makes FreeType rescale the face, so a repeat is skipped. Sizes must go
    // through here, or pixelsPerEm no longer matches the face.
    if (size == pixelsPerEm) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    pixelsPerEm = size;
  }
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

// Texels left free between glyphs and at the borders, so that filtering does not pick up a
// neighbour.
constexpr int kPadding = 2;

}  // namespace

void Font::Describe(TypeBuilder<Font>& type) { type.Named("Engine.Font").Base<Asset>(); }

Font::Font() = default;

Font::~Font() {
  Engine* engine = Engine::TryCurrent();
  // The atlases were handed to the engine, so dropping the references is not enough and they are
  // removed by id. With no engine, or one that is quitting, they are left alone.
  if (engine && !engine->IsQuitting()) {
    if (atlas) engine->Objects().Remove(atlas.Id());
    if (pixelAtlas) engine->Objects().Remove(pixelAtlas.Id());
  }
}

std::unique_ptr<Font> Font::FromFile(const std::filesystem::path& file) {
  auto font = std::make_unique<Font>();
  font->face = std::make_unique<Face>();
  if (FT_Init_FreeType(&font->face->library) != 0)
    throw std::runtime_error("the glyph rasteriser did not start");
  if (FT_New_Face(font->face->library, file.c_str(), 0, &font->face->face) != 0)
    throw std::runtime_error(fmt::format("cannot read the font file {}", file.string()));
  FT_Face face = font->face->face;
  font->face->SetSize(kPixelsPerEm);
  // The face's measures are in design units and do not depend on the size set above: a height of
  // 1200 with 1000 units per em gives 1.2 ems.
  const float unitsPerEm = static_cast<float>(face->units_per_EM);
  font->lineHeight = static_cast<float>(face->height) / unitsPerEm;
  font->ascender = static_cast<float>(face->ascender) / unitsPerEm;
  font->SetName(file.stem().string());
  return font;
}

Ref<Font> Font::Default(Engine& engine) {
  struct DefaultFont {
    Ref<Font> font;
  };
  // The slot belongs to the engine, so each engine loads its own font. If loading throws, the slot
  // stays empty and the next call tries again.
  DefaultFont& slot = engine.Static<DefaultFont>();
  if (!slot.font) {
    std::unique_ptr<Font> made = FromFile(kDefaultFile);
    slot.font = Adopt(engine, std::move(made));
  }
  return slot.font;
}

Ref<Texture2D> Font::Atlas() {
  if (!atlas) {
    Engine& engine = Engine::Current();
    auto made = std::make_unique<Texture2D>(kAtlasSize, kAtlasSize);
    made->SetName(Name() + " atlas");
    // Blank texels are white with no coverage, so that filtering never darkens an edge.
    std::vector<Color32> blank(static_cast<size_t>(kAtlasSize) * kAtlasSize,
                               Color32(255, 255, 255, 0));
    made->SetPixels32(blank);
    atlas = Adopt(engine, std::move(made));
    // The pen is set when the texture is made, so GetGlyph must call Atlas before it reads the
    // pen.
    pen = glm::ivec2(kPadding);
  }
  return atlas;
}

// A character that cannot be loaded is stored as an empty glyph, so it is tried only once.
const Glyph& Font::GetGlyph(char32_t codepoint) {
  if (auto found = glyphs.find(codepoint); found != glyphs.end()) return found->second;
  Glyph glyph;
  FT_Face ft = face ? face->face : nullptr;
  if (ft) face->SetSize(kPixelsPerEm);
  if (ft && FT_Load_Char(ft, codepoint, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = ft->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const float em = static_cast<float>(kPixelsPerEm);
    // FreeType gives the advance in 64ths of a pixel: 1664 is 26 pixels, which is then divided by
    // the em.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f / em;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    if (w > 0 && h > 0) {
      Texture2D& texture = *Atlas();
      if (pen.x + w + kPadding > kAtlasSize) {
        pen = glm::ivec2(kPadding, pen.y + rowHeight + kPadding);
        rowHeight = 0;
      }
      // A glyph that finds no room keeps its advance but has size zero, so Layout leaves a gap for
      // it.
      if (pen.y + h + kPadding <= kAtlasSize) {
        // The bitmap runs from the top down; the atlas from the bottom up.
        std::vector<glm::vec4> block(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int row = 0; row < h; ++row)
          for (int column = 0; column < w; ++column) {
            // Rows are stepped by pitch, which can be larger than the width.
            const uint8_t coverage = bitmap.buffer[row * bitmap.pitch + column];
            block[static_cast<size_t>((h - 1 - row) * w + column)] =
                glm::vec4(1, 1, 1, static_cast<float>(coverage) / 255.0f);
          }
        texture.SetPixels(pen.x, pen.y, w, h, block);
        texture.Apply();
        const float atlasSize = static_cast<float>(kAtlasSize);
        glyph.uv = {pen.x / atlasSize, pen.y / atlasSize, (pen.x + w) / atlasSize,
                    (pen.y + h) / atlasSize};
        // bitmap_top counts up from the baseline to the top edge, so subtracting the height gives
        // the bottom edge: 20 - 28 puts a descender at -8 pixels.
        glyph.offset = {static_cast<float>(slot->bitmap_left) / em,
                        static_cast<float>(slot->bitmap_top - h) / em};
        glyph.size = {static_cast<float>(w) / em, static_cast<float>(h) / em};
        pen.x += w + kPadding;
        rowHeight = std::max(rowHeight, h);
      }
    }
  }
  return glyphs.emplace(codepoint, glyph).first->second;
}

namespace {

std::unique_ptr<Texture2D> BlankAtlas(int size) {
  auto made = std::make_unique<Texture2D>(size, size);
  // Blank texels are white with no coverage, so that filtering never darkens an edge.
  std::vector<Color32> blank(static_cast<size_t>(size) * static_cast<size_t>(size),
                             Color32(255, 255, 255, 0));
  made->SetPixels32(blank);
  return made;
}

}  // namespace

Ref<Texture2D> Font::PixelAtlas() {
  if (!pixelAtlas) {
    Engine& engine = Engine::Current();
    std::unique_ptr<Texture2D> made = BlankAtlas(kPixelAtlasSize);
    made->SetName(Name() + " pixel atlas");
    pixelAtlas = Adopt(engine, std::move(made));
    pixelPen = glm::ivec2(kPadding);
  }
  return pixelAtlas;
}

const PixelGlyph& Font::GetPixelGlyph(char32_t codepoint, int pixelsPerEm, bool bold) {
  pixelsPerEm = std::clamp(pixelsPerEm, 1, kMaxPixelsPerEm);
  // Packs the character into the high 32 bits, the size above bit 0 and the weight into bit 0: a
  // bold 'A' at 16 is 65 << 32 | 33. The size is clamped first, so all sizes over the limit share
  // one entry.
  const uint64_t key = (static_cast<uint64_t>(codepoint) << 32) |
                       (static_cast<uint64_t>(pixelsPerEm) << 1) | (bold ? 1u : 0u);
  if (auto found = pixelGlyphs.find(key); found != pixelGlyphs.end()) return found->second;
  PixelGlyph glyph;
  FT_Face ft = face ? face->face : nullptr;
  if (ft) face->SetSize(pixelsPerEm);
  // Loads the outline without rendering it, since it has to be thickened first; embedded bitmaps
  // are refused because they have no outline.
  if (ft && FT_Load_Char(ft, codepoint, FT_LOAD_NO_BITMAP) == 0) {
    FT_GlyphSlot slot = ft->glyph;
    // Thickening by a twentieth of an em reads as the next weight up.
    const FT_Pos strength = bold ? pixelsPerEm * 64 / 20 : 0;
    if (strength > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE)
      FT_Outline_Embolden(&slot->outline, strength);
    // The advance grows by the same amount, so that bold letters do not crowd each other.
    glyph.advance = static_cast<float>(slot->advance.x + strength) / 64.0f;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bitmap = slot->bitmap;
      const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
      if (w > 0 && h > 0) {
        Texture2D* texture = PixelAtlas().Get();
        if (pixelPen.x + w + kPadding > kPixelAtlasSize) {
          pixelPen = glm::ivec2(kPadding, pixelPen.y + pixelRowHeight + kPadding);
          pixelRowHeight = 0;
        }
        if (pixelPen.y + h + kPadding > kPixelAtlasSize) {
          // Full: start a fresh atlas; texts see the new epoch and ask again.
          pixelGlyphs.clear();
          ++pixelEpoch;
          std::vector<Color32> blank(static_cast<size_t>(kPixelAtlasSize) * kPixelAtlasSize,
                                     Color32(255, 255, 255, 0));
          texture->SetPixels32(blank);
          pixelPen = glm::ivec2(kPadding);
          pixelRowHeight = 0;
        }
        std::vector<Color32> block(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int row = 0; row < h; ++row)
          for (int column = 0; column < w; ++column)
            block[static_cast<size_t>((h - 1 - row) * w + column)] =
                Color32(255, 255, 255, bitmap.buffer[row * bitmap.pitch + column]);
        texture->SetPixels32(pixelPen.x, pixelPen.y, w, h, block);
        texture->Apply();
        const float size = static_cast<float>(kPixelAtlasSize);
        glyph.uv = {pixelPen.x / size, pixelPen.y / size, (pixelPen.x + w) / size,
                    (pixelPen.y + h) / size};
        // Unlike in GetGlyph, offset and size stay in pixels, since the entry is for this size
        // alone.
        glyph.offset = {static_cast<float>(slot->bitmap_left),
                        static_cast<float>(slot->bitmap_top - h)};
        glyph.size = {static_cast<float>(w), static_cast<float>(h)};
        pixelPen.x += w + kPadding;
        pixelRowHeight = std::max(pixelRowHeight, h);
      }
    }
  }
  return pixelGlyphs.emplace(key, glyph).first->second;
}

// Works in two passes. The first places every line from x = 0, with the first baseline at y = 0
// and later ones below; the second shifts the lines once the widest is known. Each line records
// only the index of its first glyph.
std::vector<PlacedGlyph> Font::Layout(std::string_view text, TextAlignment alignment,
                                      float lineSpacing, glm::vec2* extent) {
  struct Line {
    size_t first;
    float width;
  };
  std::vector<PlacedGlyph> placed;
  std::vector<Line> lines{{0, 0}};
  float penX = 0, penY = 0;
  const float step = lineHeight * lineSpacing;
  for (char32_t code : utf8::Decode(text)) {
    if (code == '\n') {
      lines.back().width = penX;
      lines.push_back({placed.size(), 0});
      penX = 0;
      penY -= step;
      continue;
    }
    const Glyph& glyph = GetGlyph(code);
    // Spaces and other empty glyphs move the pen but place nothing.
    if (glyph.size.x > 0) {
      const glm::vec2 min(penX + glyph.offset.x, penY + glyph.offset.y);
      placed.push_back({min, min + glyph.size, glyph.uv});
    }
    penX += glyph.advance;
  }
  lines.back().width = penX;
  float widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  for (size_t i = 0; i < lines.size(); ++i) {
    // With widths of 4 and 10, the shorter line moves by 3 when centred and by 6 when aligned
    // right.
    const float shift = alignment == TextAlignment::Left     ? 0
                        : alignment == TextAlignment::Center ? (widest - lines[i].width) / 2
                                                             : widest - lines[i].width;
    // A line ends where the next begins, so for an empty line both indices are equal and nothing
    // is shifted.
    const size_t end = i + 1 < lines.size() ? lines[i + 1].first : placed.size();
    for (size_t k = lines[i].first; k < end; ++k) {
      placed[k].min.x += shift;
      placed[k].max.x += shift;
    }
  }
  // The height comes to one lineHeight plus a step for each further line: three lines of 1.2 at
  // spacing 1 make 3.6. Empty text still counts as one line.
  if (extent)
    *extent = {widest,
               ascender + step * static_cast<float>(lines.size() - 1) + (lineHeight - ascender)};
  return placed;
}

}  // namespace cf
