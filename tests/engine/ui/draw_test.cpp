/*
 * Draws small canvases on a GPU, reads the screen back and checks single pixels or counts of
 * pixels. A test places images and texts, calls DrawAndRead() and probes the returned texture,
 * whose y axis points up and whose background is black. Changes to a component show only in the
 * next DrawAndRead(), so tests that compare two states draw twice. Images are probed at chosen
 * points, while text is judged by counting pixels over a block, so that no exact glyph shape is
 * assumed.
 */
#include <gtest/gtest.h>

#include "engine/ui/mask.h"
#include "ui_scene.h"

namespace cf::test {
namespace {

using UiDrawTest = GpuUiScene;

constexpr glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

// Scales the expected colour to 0-255 and compares red, green and blue, each within the tolerance.
// Alpha is not compared. `where` names the probed spot when a check fails.
void ExpectColor(Color32 pixel, glm::vec4 expected, const char* where, int tolerance = 2) {
  const Color32 wanted(glm::round(expected * 255.0f));
  for (int channel = 0; channel < 3; ++channel)
    EXPECT_NEAR(pixel[channel], wanted[channel], tolerance) << where << ", channel " << channel;
}

TEST_F(UiDrawTest, ImagesShowTheirColourOverTheirRectAndShareOneDrawPerTexture) {
  // A dozen pictures of one atlas, apart from each other, with texts between them in the
  // hierarchy: one draw for the pictures and one for the glyphs.
  Ref<Sprite> atlas = MakeSprite({4, 4}, [](int, int) { return glm::vec4(1); });
  for (int i = 0; i < 12; ++i) {
    // Four columns and three rows, 45 apart: `i / 4` is an integer division that gives the row. A
    // tile is 30 high and its label spans 32 to 44 above the tile's bottom, so neither reaches the
    // next row at 45. With no overlap, drawing order between tiles and labels does not matter and
    // they can be grouped by texture.
    const glm::vec2 at(10 + (i % 4) * 45, 10 + (i / 4) * 45);
    Ref<Image> image = PlaceImage("Tile", at, {30, 30}, i == 0 ? kRed : kGreen);
    image->SetSprite(atlas);
    if (i % 3 == 0) {
      Ref<Text> label =
          Place("Label", at + glm::vec2(0, 32), {40, 12})->Owner().AddComponent<Text>();
      label->SetText("ab");
      label->SetFontSize(10);
    }
  }
  auto pixels = DrawAndRead();
  ExpectColor(At(*pixels, 20, 20), kRed, "inside the first image");
  // The tile spans 10 to 40 with the end excluded, so 39 is its last pixel.
  ExpectColor(At(*pixels, 39, 39), kRed, "its upper-right pixel");
  ExpectColor(At(*pixels, 41, 20), kBlack, "right of it");
  ExpectColor(At(*pixels, 20, 41), kBlack, "above it");
  ExpectColor(At(*pixels, 65, 20), kGreen, "the second image");
  EXPECT_EQ(CanvasUpdate::Of(engine).LastDraw().batches, 2);
  EXPECT_EQ(Graphics::Stats().drawCalls, 2);
  // Two triangles for each of 12 tiles, and for each of the two glyphs in the 4 labels: 24 + 16 =
  // 40.
  EXPECT_GE(Graphics::Stats().triangles, 12 * 2 + 4 * 2 * 2);
}

TEST_F(UiDrawTest, SlicedImagesKeepTheirBorderPixelsAtEverySize) {
  // A 16-texel picture with a green border 4 texels wide around a red middle.
  auto paint = [](int x, int y) {
    const bool border = x < 4 || y < 4 || x >= 12 || y >= 12;
    return border ? kGreen : kRed;
  };
  // The last argument sets the 4-texel border that slicing must keep unscaled; it matches the band
  // that `paint` colours green.
  Ref<Sprite> frame = MakeSprite({16, 16}, paint, {4, 4, 4, 4});
  Ref<Image> wide = PlaceImage("Wide", {10, 10}, {120, 40}, kWhite);
  Ref<Image> tall = PlaceImage("Tall", {140, 10}, {40, 150}, kWhite);
  for (const Ref<Image>& image : {wide, tall}) {
    image->SetSprite(frame);
    image->SetType(Image::Type::Sliced);
  }
  auto pixels = DrawAndRead();
  for (int x0 : {10, 140}) {
    ExpectColor(At(*pixels, x0 + 1, 25), kGreen, "left border");
    ExpectColor(At(*pixels, x0 + 3, 25), kGreen, "left border's inner texel");
    // This tells slicing from stretching. Stretched whole, the wide image would show 120 / 16 =
    // 7.5 pixels per texel and a border 30 pixels wide, so a point 5 pixels in would still be
    // green.
    ExpectColor(At(*pixels, x0 + 5, 25), kRed, "just inside the border");
    ExpectColor(At(*pixels, x0 + 20, 11), kGreen, "bottom border");
    ExpectColor(At(*pixels, x0 + 20, 15), kRed, "above the bottom border");
  }
  // The wide image ends at x = 130, so its right border covers 126 to 129.
  ExpectColor(At(*pixels, 127, 25), kGreen, "the wide one's right border");
  ExpectColor(At(*pixels, 125, 25), kRed, "left of its right border");
}

TEST_F(UiDrawTest, ARadialFillOfAQuarterFromTheTopClockwiseCoversTheUpperRightQuadrant) {
  Ref<Image> dial = PlaceImage("Dial", {20, 20}, {160, 120}, kWhite);
  dial->SetType(Image::Type::Filled);
  dial->SetFillMethod(Image::FillMethod::Radial360);
  // Origin 2 is the top for this fill method, as the probes below show: a quarter turn clockwise
  // from it fills the upper right.
  dial->SetFillOrigin(2);
  dial->SetFillClockwise(true);
  dial->SetFillAmount(0.25f);
  auto pixels = DrawAndRead();
  // The middle is (100, 80).
  ExpectColor(At(*pixels, 140, 110), kWhite, "upper right");
  // This probe and the next lie 2 pixels from the edges of the filled quarter, so a fill that
  // starts or ends at a slightly wrong angle fails here.
  ExpectColor(At(*pixels, 102, 135), kWhite, "just right of the top");
  ExpectColor(At(*pixels, 175, 82), kWhite, "just above the right");
  ExpectColor(At(*pixels, 60, 110), kBlack, "upper left");
  ExpectColor(At(*pixels, 60, 50), kBlack, "lower left");
  ExpectColor(At(*pixels, 140, 50), kBlack, "lower right");
  dial->SetFillClockwise(false);
  pixels = DrawAndRead();
  ExpectColor(At(*pixels, 60, 110), kWhite, "anticlockwise: upper left");
  ExpectColor(At(*pixels, 140, 110), kBlack, "anticlockwise: upper right");
}

TEST_F(UiDrawTest, CanvasGroupAlphaMultipliesDownTheHierarchy) {
  Ref<RectTransform> outer = Place("Outer", {0, 0}, {200, 200});
  outer->Owner().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  PlaceImage("Half", {10, 10}, {50, 50}, kWhite, outer);
  Ref<RectTransform> inner = Place("Inner", {100, 0}, {100, 200}, outer);
  Ref<CanvasGroup> innerGroup = inner->Owner().AddComponent<CanvasGroup>();
  innerGroup->SetAlpha(0.5f);
  PlaceImage("Quarter", {10, 10}, {50, 50}, kWhite, inner);
  auto pixels = DrawAndRead();
  // White over black makes the channel equal the alpha: 0.5 * 255 is about 128, and 0.5 * 0.5 *
  // 255 about 64.
  EXPECT_NEAR(At(*pixels, 30, 30).r, 128, 2);
  EXPECT_NEAR(At(*pixels, 130, 30).r, 64, 2);
  // Without its parents' alpha the inner group counts only its own 0.5, so the pixel goes from 64
  // back to 128.
  innerGroup->SetIgnoreParentGroups(true);
  pixels = DrawAndRead();
  EXPECT_NEAR(At(*pixels, 130, 30).r, 128, 2);
}

TEST_F(UiDrawTest, MasksClipWhatIsBelowThem) {
  Ref<RectTransform> window = Place("Window", {50, 50}, {60, 40});
  window->Owner().AddComponent<RectMask2D>();
  PlaceImage("Big", {-40, -40}, {200, 200}, kRed, window);
  Ref<Image> framed = PlaceImage("Frame", {120, 50}, {60, 40}, kGreen);
  // The frame's graphic is not shown but still clips. Its child spans (110, 40) to (140, 70), of
  // which only the part from (120, 50) on may appear.
  framed->Owner().AddComponent<Mask>()->SetShowMaskGraphic(false);
  PlaceImage("Inside", {-10, -10}, {30, 30}, kWhite,
             framed->GetRectTransform().OwnerRef()->TransformRef());
  auto pixels = DrawAndRead();
  ExpectColor(At(*pixels, 51, 51), kRed, "the mask's lower-left corner");
  ExpectColor(At(*pixels, 108, 88), kRed, "its upper-right corner");
  ExpectColor(At(*pixels, 48, 70), kBlack, "left of the mask");
  ExpectColor(At(*pixels, 80, 92), kBlack, "above the mask");
  ExpectColor(At(*pixels, 125, 55), kWhite, "inside the hidden mask graphic");
  ExpectColor(At(*pixels, 118, 55), kBlack, "outside it, where the child reaches");
  ExpectColor(At(*pixels, 150, 80), kBlack, "the hidden graphic itself");
}

/// Counts pixels darker than `limit` (sum of channels) in a block of the screen.
int DarkPixels(const Texture2D& pixels, Rect block, int limit = 600) {
  // White sums to 765, so the default limit passes over the faintest glyph edges. The block's
  // upper bounds are excluded, so blocks that touch share no pixels.
  int dark = 0;
  for (int y = static_cast<int>(block.y); y < static_cast<int>(block.y + block.height); ++y)
    for (int x = static_cast<int>(block.x); x < static_cast<int>(block.x + block.width); ++x) {
      const Color32 pixel = GpuUiScene::At(pixels, x, y);
      if (pixel.r + pixel.g + pixel.b < limit) ++dark;
    }
  return dark;
}

TEST_F(UiDrawTest, TextDrawsDarkPixelsInsideItsRectAndNoneOutside) {
  // The background is black and would count as dark, so white paper has to cover the whole screen.
  // It is placed first to lie behind the text.
  PlaceImage("Paper", {0, 0}, {200, 200}, kWhite);
  Ref<Text> text = Place("Words", {20, 60}, {160, 80})->Owner().AddComponent<Text>();
  text->SetText("Lava flows downhill, always.");
  text->SetFontSize(24);
  text->SetColor(kBlack);
  text->SetOverflowMode(Text::Overflow::Truncate);
  auto pixels = DrawAndRead();
  const int inside = DarkPixels(*pixels, {20, 60, 160, 80});
  EXPECT_GT(inside, 300);
  EXPECT_EQ(DarkPixels(*pixels, {0, 0, 200, 60}), 0) << "below";
  EXPECT_EQ(DarkPixels(*pixels, {0, 140, 200, 60}), 0) << "above";
  EXPECT_EQ(DarkPixels(*pixels, {0, 60, 20, 80}), 0) << "left";
  EXPECT_EQ(DarkPixels(*pixels, {180, 60, 20, 80}), 0) << "right";
  // Wrapped onto more than one line, in the upper part of the rectangle.
  EXPECT_GT(DarkPixels(*pixels, {20, 100, 160, 40}), 0);
  EXPECT_GT(DarkPixels(*pixels, {20, 60, 160, 40}), 0);
}

TEST_F(UiDrawTest, TextDrawsAgainFromAGlyphAtlasThatWasEmptiedToMakeRoom) {
  PlaceImage("Paper", {0, 0}, {200, 200}, kWhite);
  Ref<Text> text = Place("Words", {20, 60}, {160, 80})->Owner().AddComponent<Text>();
  text->SetText("Magma");
  text->SetFontSize(30);
  text->SetColor(kBlack);
  const int before = DarkPixels(*DrawAndRead(), {20, 60, 160, 80});
  Font& font = *text->GetFont();
  const uint64_t epoch = font.PixelAtlasEpoch();
  // Rasterises ever larger glyphs until the atlas epoch changes. The size limit ends the loop if
  // that never happens, and the assertion after it then stops the test, since the comparison would
  // prove nothing.
  for (int size = 100; font.PixelAtlasEpoch() == epoch && size <= Font::kMaxPixelsPerEm; ++size)
    font.GetPixelGlyph('W', size);
  ASSERT_NE(font.PixelAtlasEpoch(), epoch);
  EXPECT_EQ(DarkPixels(*DrawAndRead(), {20, 60, 160, 80}), before);
}

TEST_F(UiDrawTest, RichTextColourChangesThePixelsOfItsRunOnly) {
  Ref<Text> text = Place("Words", {10, 80}, {180, 40})->Owner().AddComponent<Text>();
  text->SetText("HHHH<color=#ff0000>HHHH</color>");
  text->SetFontSize(30);
  text->SetWordWrapping(false);
  auto pixels = DrawAndRead();
  int white = 0, red = 0, other = 0;
  // Both runs hold the same four letters and are equally wide, so the colour changes at half the
  // text's width. The tags take up no width.
  const float split = 10 + text->PreferredWidth() / 2;
  for (int y = 80; y < 120; ++y)
    for (int x = 10; x < 190; ++x) {
      const Color32 pixel = At(*pixels, x, y);
      // White and red both have full red, so this channel tells how far a glyph covers the pixel,
      // whichever run it belongs to.
      if (pixel.r < 200) continue;  // background and glyph edges
      const bool left = static_cast<float>(x) < split;
      if (pixel.g > 200 && pixel.b > 200 && left)
        ++white;
      else if (pixel.g < 40 && pixel.b < 40 && !left)
        ++red;
      else
        ++other;
    }
  EXPECT_GT(white, 100);
  EXPECT_GT(red, 100);
  EXPECT_EQ(other, 0);
}

TEST_F(UiDrawTest, InlineSpritesStandOnTheLineAfterTheirText) {
  Ref<SpriteAsset> sprites = assets.Add(std::make_unique<SpriteAsset>());
  sprites->Add("gem", MakeSprite({8, 8}, [](int, int) { return kGreen; }));
  Ref<Text> text = Place("Price", {10, 80}, {180, 60})->Owner().AddComponent<Text>();
  text->SetSpriteAsset(sprites);
  text->SetFontSize(40);
  text->SetWordWrapping(false);
  // The digits are measured alone first, because with the sprite added the preferred width would
  // include it.
  text->SetText("12");
  const int digitsEnd = 10 + static_cast<int>(text->PreferredWidth());
  text->SetText("12<sprite=0>");
  auto pixels = DrawAndRead();
  // Green pixels right of the digits, about as tall as them, and none left of them.
  int greenLeft = 0, greenRight = 0, top = 0, bottom = 200;
  for (int y = 80; y < 140; ++y)
    for (int x = 10; x < 190; ++x) {
      const Color32 pixel = At(*pixels, x, y);
      // The limit on red leaves out the white digits, which are just as strong in green.
      if (pixel.g < 250 || pixel.r > 5) continue;
      (x < digitsEnd ? greenLeft : greenRight)++;
      top = std::max(top, y);
      bottom = std::min(bottom, y);
    }
  EXPECT_EQ(greenLeft, 0);
  EXPECT_GT(greenRight, 400);
  EXPECT_NEAR(top - bottom, 40 * 0.9f, 8);
}

TEST_F(UiDrawTest, AutoSizingPicksTheLargestSizeThatFits) {
  PlaceImage("Paper", {0, 0}, {200, 200}, kWhite);
  Ref<Text> text = Place("Words", {20, 60}, {160, 80})->Owner().AddComponent<Text>();
  text->SetText("An eruption is coming soon");
  text->SetColor(kBlack);
  text->SetAutoSizing(true, 8, 120);
  auto pixels = DrawAndRead();
  // Both bounds lie well inside the allowed 8 to 120, so a size that merely stuck at either limit
  // would fail.
  EXPECT_LT(text->ShownFontSize(), 60);
  EXPECT_GT(text->ShownFontSize(), 20);
  EXPECT_GT(DarkPixels(*pixels, {20, 60, 160, 80}), 300);
  // The blocks stop one row short of the text's rectangle on both sides: rows 59 and 140 are not
  // checked.
  EXPECT_EQ(DarkPixels(*pixels, {0, 0, 200, 59}), 0);
  EXPECT_EQ(DarkPixels(*pixels, {0, 141, 200, 59}), 0);
}

TEST_F(UiDrawTest, GlyphsAreRasterisedAtTheCanvasScale) {
  // The same text at twice the scale covers four times the pixels: drawn at the size it shows,
  // not stretched from one size.
  Ref<Text> text = Place("Words", {10, 10}, {90, 40})->Owner().AddComponent<Text>();
  text->SetText("Ash");
  text->SetFontSize(20);
  text->SetColor(kWhite);
  PlaceImage("Backdrop", {0, 0}, {1, 1}, kBlack)->Owner().GetTransform().SetSiblingIndex(0);
  // Sums the red channel over the screen in units of full pixels, so a half-covered edge pixel
  // adds a half.
  auto count = [&] {
    auto pixels = DrawAndRead();
    int lit = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) lit += At(*pixels, x, y).r;
    return lit / 255.0;
  };
  const double once = count();
  // The text's rectangle grows from 90 x 40 at (10, 10) to 180 x 80 at (20, 20), still within the
  // 200 x 200 pixels that are summed.
  scaler->SetConstantScaleFactor(2);
  const double twice = count();
  EXPECT_NEAR(twice / once, 4.0, 0.4);
}

}  // namespace
}  // namespace cf::test
