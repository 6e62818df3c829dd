#pragma once

#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/sprite_asset.h"

namespace cf {

/// Text in an interface rectangle, UTF-8, with rich-text tags (see ParseRichText) and inline
/// sprites from `spriteAsset`. Glyphs are rasterised at the pixel size that the canvas's scale
/// gives, so the text stays crisp at any window size, and again when the scale changes. Lines
/// wrap at spaces to the rectangle's width (`enableWordWrapping`), stand `lineSpacing` line
/// heights apart, and the block aligns in the rectangle as `alignment` says; with `Truncate`,
/// lines that do not fit its height are left out. With auto-sizing, the font size is the largest
/// between `fontSizeMin` and `fontSizeMax` at which the text fits. <b> draws with `boldFont`, or
/// with the font's outlines thickened when it has none.
class Text final : public Graphic, public ILayoutElement {
 public:
  static void Describe(TypeBuilder<Text>& type);

  enum class Overflow { Overflow, Truncate };

  const std::string& GetText() const { return text; }
  void SetText(std::string newText);
  /// The font; the interface font when none was set.
  Ref<Font> GetFont() const;
  void SetFont(Ref<Font> newFont);
  void SetBoldFont(Ref<Font> newFont);
  float FontSize() const { return fontSize; }
  void SetFontSize(float size);
  TextAnchor Alignment() const { return alignment; }
  void SetAlignment(TextAnchor newAlignment);
  bool WordWrapping() const { return enableWordWrapping; }
  void SetWordWrapping(bool wrap);
  Overflow OverflowMode() const { return overflowMode; }
  void SetOverflowMode(Overflow mode);
  float LineSpacing() const { return lineSpacing; }
  void SetLineSpacing(float spacing);
  bool RichText() const { return richText; }
  void SetRichText(bool rich);
  Ref<SpriteAsset> GetSpriteAsset() const { return spriteAsset; }
  void SetSpriteAsset(Ref<SpriteAsset> sprites);
  void SetAutoSizing(bool enable, float minSize, float maxSize);
  /// The font size drawn: `fontSize`, or the one auto-sizing chose at the last build.
  float ShownFontSize() const { return shownSize; }

  /// The width of the text on one line per line break, in canvas units.
  float PreferredWidth() const override;
  /// The height of the text wrapped to the rectangle's width.
  float PreferredHeight() const override;
  float MinWidth() const override { return 0; }
  float MinHeight() const override { return 0; }

  bool IsStale() const override;

 protected:
  void Populate(std::vector<UIMesh>& into, const Rect& rect,
                const GraphicContext& context) override;
  bool DependsOnScale() const override { return true; }
  uint64_t StateHash() const override;

 private:
  struct Laid;
  /// Lays the text out at `size` for a rectangle `width` wide (wrapping when asked).
  Laid Lay(float size, float width, float scale, bool wrap) const;
  float CanvasScale() const;
  void Changed();

  std::string text;
  Ref<Font> font;
  Ref<Font> boldFont;
  float fontSize = 36;  ///< Canvas units an em.
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool enableWordWrapping = true;
  Overflow overflowMode = Overflow::Overflow;
  float lineSpacing = 1;  ///< In line heights of the font.
  bool richText = true;
  Ref<SpriteAsset> spriteAsset;
  bool enableAutoSizing = false;
  float fontSizeMin = 10;
  float fontSizeMax = 72;
  float shownSize = 36;
  std::vector<std::pair<Ref<Font>, uint64_t>> builtEpochs;
};

}  // namespace cf
