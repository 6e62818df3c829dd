/*
 * Lays out styled text and builds its quads. Parsed items are placed on lines in pixels, using
 * glyph advances at the final pixel size, and results are divided by the canvas scale to return to
 * canvas units. The preferred sizes and the mesh share this one layout pass, so measuring and
 * drawing agree on where lines break. Setters mark the mesh dirty, and the layout too where the
 * measured size may change. Building the mesh also notes each font's atlas epoch, by which a later
 * check tells whether the mesh is out of date.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace cf {

void Text::Describe(TypeBuilder<Text>& type) {
  type.Named("Engine.Text")
      .Base<Graphic>()
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("boldFont", &Text::boldFont)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("enableWordWrapping", &Text::enableWordWrapping)
      .Field("overflowMode", &Text::overflowMode)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("richText", &Text::richText)
      .Field("spriteAsset", &Text::spriteAsset)
      .Field("enableAutoSizing", &Text::enableAutoSizing)
      .Field("fontSizeMin", &Text::fontSizeMin)
      .Field("fontSizeMax", &Text::fontSizeMax);
}

void Text::Changed() {
  SetVerticesDirty();
  // Under a plain Transform there is no rectangle to lay out again, so only the mesh is marked.
  if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform()))
    LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void Text::SetText(std::string newText) {
  if (newText == text) return;
  text = std::move(newText);
  Changed();
}

// Layout dereferences the result without a check, so the default font has to exist whenever none
// is set.
Ref<Font> Text::GetFont() const { return font ? font : Font::Default(Engine::Current()); }

void Text::SetFont(Ref<Font> newFont) {
  font = std::move(newFont);
  Changed();
}

void Text::SetBoldFont(Ref<Font> newFont) {
  boldFont = std::move(newFont);
  Changed();
}

void Text::SetFontSize(float size) {
  if (size == fontSize) return;
  fontSize = size;
  Changed();
}

// Alignment moves lines inside the box without changing the preferred size, so the layout isn't
// marked; the overflow mode is treated alike.
void Text::SetAlignment(TextAnchor newAlignment) {
  alignment = newAlignment;
  SetVerticesDirty();
}

void Text::SetWordWrapping(bool wrap) {
  enableWordWrapping = wrap;
  Changed();
}

void Text::SetOverflowMode(Overflow mode) {
  overflowMode = mode;
  SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
  lineSpacing = spacing;
  Changed();
}

void Text::SetRichText(bool rich) {
  richText = rich;
  Changed();
}

void Text::SetSpriteAsset(Ref<SpriteAsset> sprites) {
  spriteAsset = std::move(sprites);
  Changed();
}

void Text::SetAutoSizing(bool enable, float minSize, float maxSize) {
  enableAutoSizing = enable;
  fontSizeMin = minSize;
  // Keeps the range from being inverted: a minimum of 20 with a maximum of 10 gives 20 for both.
  fontSizeMax = std::max(minSize, maxSize);
  Changed();
}

float Text::CanvasScale() const {
  const Canvas* canvas = GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

// Mixes in each field that Describe lists on top of the base hash, so a value written without its
// setter still changes the hash. A new field that shapes the text needs a line here as well.
uint64_t Text::StateHash() const {
  uint64_t hash = Graphic::StateHash();
  Mix(hash, text.data(), text.size());
  for (uint64_t id : {font.Id().generation, boldFont.Id().generation, spriteAsset.Id().generation})
    Mix(hash, id);
  Mix(hash, fontSize);
  Mix(hash, alignment);
  Mix(hash, enableWordWrapping);
  Mix(hash, overflowMode);
  Mix(hash, lineSpacing);
  Mix(hash, richText);
  Mix(hash, enableAutoSizing);
  Mix(hash, fontSizeMin);
  Mix(hash, fontSizeMax);
  return hash;
}

// Compares each font's present epoch with the one noted while building; a font that no longer
// resolves is passed over.
bool Text::IsStale() const {
  for (const auto& [used, epoch] : builtEpochs)
    if (const Font* live = used.Get(); live && live->PixelAtlasEpoch() != epoch) return true;
  return false;
}

// Laying out -----------------------------------------------------------------------------------

/// Text laid out in pixels, y up from the first line's top, x from the left of its line.
struct Text::Laid {
  struct Piece {
    const TextItem* item;
    float x = 0;        ///< Pen position on the line.
    float advance = 0;  ///< Pixels the pen moves on.
    Font* font = nullptr;
    int pixelsPerEm = 0;
    bool thicken = false;
  };
  struct Line {
    std::vector<Piece> pieces;
    float width = 0;     ///< To the end of its last non-blank piece.
    float largest = 0;   ///< Largest em in pixels.
    float baseline = 0;  ///< Below the block's top (negative).
  };
  std::vector<TextItem> items;
  std::vector<Line> lines;
  glm::vec2 size{0};  ///< Pixels.
};

// Takes size and width in canvas units and works in pixels from there on. There is at least one
// line in the result, even for empty text, which the code that reads the last line relies on.
Text::Laid Text::Lay(float size, float width, float scale, bool wrap) const {
  Laid laid;
  Font& regular = *GetFont();
  Font* bold = boldFont.Get();
  laid.items = ParseRichText(text, {size, color, false}, richText, spriteAsset.Get());
  const float limit = width * scale;
  laid.lines.emplace_back();
  float pen = 0;
  auto finishLine = [&](Laid::Line& line) {
    // Trailing blanks don't count towards the width, so they don't push centred or right-aligned
    // lines aside.
    line.width = 0;
    for (const Laid::Piece& piece : line.pieces)
      if (piece.item->kind == TextItem::Kind::Sprite || piece.item->code != ' ')
        line.width = std::max(line.width, piece.x + piece.advance);
  };
  for (const TextItem& item : laid.items) {
    Laid::Line* line = &laid.lines.back();
    if (item.kind == TextItem::Kind::LineBreak) {
      // The break's own style counts towards the line, which gives an empty line its height.
      line->largest = std::max(line->largest, item.style.size * scale);
      finishLine(*line);
      laid.lines.emplace_back();
      pen = 0;
      continue;
    }
    Laid::Piece piece{&item};
    // Small text at a small scale could round to 0 pixels, hence the floor of 1.
    piece.pixelsPerEm = std::max(1, static_cast<int>(std::lround(item.style.size * scale)));
    if (item.kind == TextItem::Kind::Sprite) {
      // A missing sprite is measured as a square, so it leaves a gap in the line instead of
      // shifting what follows.
      const Sprite* sprite = spriteAsset ? spriteAsset->Find(item.sprite) : nullptr;
      const glm::vec2 native = sprite ? sprite->GetRect().Size() : glm::vec2(1);
      // Sized to the line: as tall as the font's ascent.
      const float height = regular.Ascender() * static_cast<float>(piece.pixelsPerEm);
      // A twentieth of an em of room on each side.
      piece.advance = native.y > 0 ? height * native.x / native.y + piece.pixelsPerEm * 0.1f : 0;
    } else {
      // Without a bold font, the regular one is asked for thickened glyphs.
      piece.thicken = item.style.bold && !bold;
      piece.font = item.style.bold && bold ? bold : &regular;
      piece.advance =
          piece.font->GetPixelGlyph(item.code, piece.pixelsPerEm, piece.thicken).advance;
    }
    const bool blank = item.kind == TextItem::Kind::Character && item.code == ' ';
    // Blanks may hang over the edge without causing a break, and a line's first piece stays
    // however wide it is, so no empty line is made for it. With advances of 10 and a limit of 45,
    // "aa bb" overflows at the second b (40 + 10): the first b moves to a new line at 0, the
    // second follows at 10, and the first line's width is 20.
    if (wrap && !blank && !line->pieces.empty() && pen + piece.advance > limit + 0.01f) {
      // Break after the last blank of the line, or else before this piece.
      size_t cut = line->pieces.size();
      for (size_t k = line->pieces.size(); k-- > 0;)
        if (line->pieces[k].item->kind == TextItem::Kind::Character &&
            line->pieces[k].item->code == ' ') {
          cut = k + 1;
          break;
        }
      std::vector<Laid::Piece> moved(line->pieces.begin() + static_cast<std::ptrdiff_t>(cut),
                                     line->pieces.end());
      line->pieces.resize(cut);
      // The largest size may have been on a piece that moves away, so it is measured again from
      // the pieces that stay.
      line->largest = 0;
      for (const Laid::Piece& kept : line->pieces)
        line->largest = std::max(line->largest, kept.item->style.size * scale);
      finishLine(*line);
      // Adding a line can move the others in memory, so `line` is taken afresh and the old pointer
      // isn't used again.
      line = &laid.lines.emplace_back();
      pen = 0;
      for (Laid::Piece& next : moved) {
        next.x = pen;
        pen += next.advance;
        line->largest = std::max(line->largest, next.item->style.size * scale);
        line->pieces.push_back(next);
      }
    }
    piece.x = pen;
    pen += piece.advance;
    line->largest = std::max(line->largest, item.style.size * scale);
    line->pieces.push_back(piece);
  }
  finishLine(laid.lines.back());
  // Lines stand a line height of their largest em apart.
  const float ascender = regular.Ascender();
  const float lineHeight = regular.LineHeight();
  float baseline = 0;
  for (size_t i = 0; i < laid.lines.size(); ++i) {
    Laid::Line& line = laid.lines[i];
    // Empty text, or a last line after a trailing break, has no piece to take a size from and uses
    // the base size.
    if (line.largest <= 0) line.largest = size * scale;
    // The first baseline lies an ascent below the top, later ones a spaced line height below the
    // one before. With an ascent of 0.9, a line height of 1.2, spacing 1 and 20 px text, the
    // baselines are -18 and -42, and the block is 42 + 0.3 × 20 = 48 high.
    baseline -= i == 0 ? ascender * line.largest : lineHeight * lineSpacing * line.largest;
    line.baseline = baseline;
    laid.size.x = std::max(laid.size.x, line.width);
  }
  laid.size.y = -baseline + (lineHeight - ascender) * laid.lines.back().largest;
  return laid;
}

// Measures with wrapping off, so only explicit breaks end a line. It uses the set font size, not
// the one auto-sizing arrives at.
float Text::PreferredWidth() const {
  const float scale = CanvasScale();
  return Lay(fontSize, 0, scale, false).size.x / scale;
}

// Depends on the rectangle's present width when wrapping, so the width has to be settled before
// the height is asked for.
float Text::PreferredHeight() const {
  const float scale = CanvasScale();
  const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
  const float width = rect ? rect->GetRect().width : 0;
  return Lay(fontSize, width, scale, enableWordWrapping).size.y / scale;
}

void Text::Populate(std::vector<UIMesh>& into, const Rect& rect, const GraphicContext& context) {
  const float scale = context.scaleFactor > 0 ? context.scaleFactor : 1.0f;
  float size = fontSize;
  Laid laid = Lay(size, rect.width, scale, enableWordWrapping);
  if (enableAutoSizing) {
    auto fits = [&](const Laid& candidate) {
      // Half a pixel of tolerance keeps rounding from rejecting a size that fits.
      return candidate.size.x <= rect.width * scale + 0.5f &&
             candidate.size.y <= rect.height * scale + 0.5f;
    };
    // The smallest size is the fallback, used even if it doesn't fit, and the largest is taken
    // outright if it does. Otherwise the range is halved, keeping the last size that fitted in
    // `low`: from 10 to 40, 25 is tried first, then 32.5 if 25 fits. It ends within half a unit or
    // after eight tries.
    float low = fontSizeMin, high = fontSizeMax;
    size = low;
    laid = Lay(low, rect.width, scale, enableWordWrapping);
    Laid best = Lay(high, rect.width, scale, enableWordWrapping);
    if (fits(best)) {
      size = high;
      laid = std::move(best);
    } else {
      for (int step = 0; step < 8 && high - low > 0.5f; ++step) {
        const float middle = (low + high) / 2;
        Laid tried = Lay(middle, rect.width, scale, enableWordWrapping);
        if (fits(tried)) {
          low = size = middle;
          laid = std::move(tried);
        } else {
          high = middle;
        }
      }
    }
  }
  shownSize = size;

  // The alignment counts across, then down: 5 is column 2, row 1, which is right and middle. Both
  // numbers serve below as multiples of half the free space.
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const glm::vec2 box = rect.Size() * scale;
  // Lines that do not fit the height are left out when truncating.
  size_t shownLines = laid.lines.size();
  if (overflowMode == Overflow::Truncate) {
    const float descent = (GetFont()->LineHeight() - GetFont()->Ascender());
    // Drops lines from the end until the bottom of the last one fits. Two 20 px lines reaching 24
    // and 48 px down in a box 45 px high leave just the first.
    while (shownLines > 0) {
      const Laid::Line& last = laid.lines[shownLines - 1];
      if (-last.baseline + descent * last.largest <= box.y + 0.5f) break;
      --shownLines;
    }
  }
  float blockHeight = laid.size.y;
  if (shownLines < laid.lines.size()) {
    // Index 0 merely keeps the reference valid when no line is left; the height is then 0.
    const Laid::Line& last = laid.lines[shownLines ? shownLines - 1 : 0];
    blockHeight = shownLines ? -last.baseline +
                                   (GetFont()->LineHeight() - GetFont()->Ascender()) * last.largest
                             : 0;
  }
  // A box of 100 and a block of 40 in the middle row put the top at 100 - 30 = 70. A block taller
  // than its box makes the free space negative, so in the middle row it sticks out equally above
  // and below.
  const float top = box.y - (box.y - blockHeight) * 0.5f * static_cast<float>(row);

  // Gathers quads into one mesh for each texture. Indices are stored because adding a mesh can
  // move the others, so a reference from meshFor is to be used at once and not held.
  std::map<const Texture*, size_t> meshOf;
  auto meshFor = [&](Ref<Texture> texture, bool snap) -> UIMesh& {
    auto found = meshOf.find(texture.Get());
    if (found != meshOf.end()) return into[found->second];
    meshOf[texture.Get()] = into.size();
    UIMesh& made = into.emplace_back();
    made.texture = texture;
    made.pixelSnap = snap;
    return made;
  };
  builtEpochs.clear();
  auto noteFont = [&](Font* used) {
    // The first epoch noted for a font is kept. Should the atlas move on later in the same pass,
    // IsStale then reports this mesh as out of date.
    for (const auto& [known, epoch] : builtEpochs)
      if (known.Get() == used) return;
    builtEpochs.emplace_back(Ref<Font>(used), used->PixelAtlasEpoch());
  };
  const glm::vec2 origin = rect.Min();
  for (size_t i = 0; i < shownLines; ++i) {
    const Laid::Line& line = laid.lines[i];
    const float left = (box.x - line.width) * 0.5f * static_cast<float>(column);
    const float baseline = top + line.baseline;
    for (const Laid::Piece& piece : line.pieces) {
      const TextItem& item = *piece.item;
      const float penX = left + piece.x;
      if (item.kind == TextItem::Kind::Sprite) {
        const Sprite* sprite = spriteAsset ? spriteAsset->Find(item.sprite) : nullptr;
        if (!sprite) continue;
        const glm::vec2 native = sprite->GetRect().Size();
        const float height = GetFont()->Ascender() * static_cast<float>(piece.pixelsPerEm);
        const float width = native.y > 0 ? height * native.x / native.y : 0;
        // Sinks the sprite a little below the baseline; the 0.05 em after it is the left half of
        // the 0.1 em of room added in its advance.
        const float drop = static_cast<float>(piece.pixelsPerEm) * 0.12f;
        const float start = penX + static_cast<float>(piece.pixelsPerEm) * 0.05f;
        const glm::vec2 low(start, baseline - drop), high(start + width, baseline - drop + height);
        const glm::vec4 uv = sprite->UVRect();
        meshFor(sprite->GetTexture(), false)
            .AddQuad(origin + low / scale, origin + high / scale, {uv.x, uv.y}, {uv.z, uv.w},
                     {1, 1, 1, item.style.color.a});
        // Sprites keep their own colours and take just the opacity of the text around them.
        continue;
      }
      if (item.code == ' ') continue;
      const PixelGlyph& glyph =
          piece.font->GetPixelGlyph(item.code, piece.pixelsPerEm, piece.thicken);
      noteFont(piece.font);
      if (glyph.size.x <= 0) continue;
      // Rounding the pen and the baseline puts glyph quads on whole pixels within the box, and
      // their size in pixels is the glyph's own. Dividing by the scale then gives canvas units.
      const glm::vec2 low(std::round(penX) + glyph.offset.x, std::round(baseline) + glyph.offset.y);
      const glm::vec2 high = low + glyph.size;
      meshFor(piece.font->PixelAtlas(), true)
          .AddQuad(origin + low / scale, origin + high / scale, {glyph.uv.x, glyph.uv.y},
                   {glyph.uv.z, glyph.uv.w}, item.style.color);
    }
  }
}

}  // namespace cf
