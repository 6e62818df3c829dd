#include "toolkit/image_extensions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/gpu_scene.h"

namespace cf::test {
namespace {

namespace Images = ImageExtensions;

/// A texture whose every pixel tells where it lies: red = x, green = y, blue 7 and alpha
/// 100 + x, all out of 255.
Ref<Texture2D> Numbered(Assets& assets, int width, int height) {
  Ref<Texture2D> texture = assets.Add(std::make_unique<Texture2D>(width, height));
  texture->SetName("atlas");
  texture->SetFilter(FilterMode::Point);
  std::vector<Color32> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.emplace_back(x, y, 7, 100 + x);
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

Color32 At(const Texture2D& texture, int x, int y) {
  return texture.GetPixels32()[static_cast<size_t>(y * texture.Width() + x)];
}

/// Whether `copy` holds the block of `numbered` whose lower-left corner is (x, y).
::testing::AssertionResult HoldsBlockAt(const Texture2D& copy, int x, int y) {
  for (int row = 0; row < copy.Height(); ++row)
    for (int column = 0; column < copy.Width(); ++column)
      if (At(copy, column, row) != Color32(x + column, y + row, 7, 100 + x + column))
        return ::testing::AssertionFailure() << "pixel " << column << ", " << row << " differs";
  return ::testing::AssertionSuccess();
}

struct ImagesHeadless : HeadlessScene {
  ImagesHeadless() {
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level == LogLevel::Error) errors.push_back(entry.message);
    });
  }
  Ref<Sprite> SpriteOf(Ref<Texture2D> texture, Rect rect) {
    return assets.Add(std::make_unique<Sprite>(texture, rect));
  }
  std::vector<std::string> errors;
};

struct ImagesOnGpu : GpuScene {
  Ref<Sprite> SpriteOf(Ref<Texture2D> texture, Rect rect) {
    return assets.Add(std::make_unique<Sprite>(texture, rect));
  }
};

TEST_F(ImagesHeadless, RescaleFitsInsideOrCoversTheBoxAndTruncates) {
  const struct {
    int width, height, boxWidth, boxHeight;
    Images::RESCALE_MODE mode;
    int wantWidth, wantHeight;
  } cases[] = {
      {200, 100, 100, 100, Images::RESCALE_MODE::FIT, 100, 50},
      {200, 100, 100, 100, Images::RESCALE_MODE::COVER, 200, 100},
      {3, 7, 10, 10, Images::RESCALE_MODE::FIT, 4, 10},     // 4.29 is cut to 4
      {3, 7, 10, 10, Images::RESCALE_MODE::COVER, 10, 23},  // 23.3 is cut to 23
  };
  for (const auto& c : cases) {
    Ref<Texture2D> texture = assets.Add(std::make_unique<Texture2D>(c.width, c.height));
    EXPECT_EQ(Images::Rescale(texture, c.boxWidth, c.boxHeight, c.mode), texture);
    EXPECT_EQ(texture->Width(), c.wantWidth) << c.width << "x" << c.height;
    EXPECT_EQ(texture->Height(), c.wantHeight) << c.width << "x" << c.height;
  }
}

TEST_F(ImagesHeadless, RescaleOfASpriteGivesANewCentredSpriteOverTheBox) {
  Ref<Texture2D> texture = assets.Add(std::make_unique<Texture2D>(200, 100));
  Ref<Sprite> original = SpriteOf(texture, {10, 10, 50, 50});
  Ref<Sprite> rescaled = Images::Rescale(original, 100, 100, Images::RESCALE_MODE::FIT);
  ASSERT_TRUE(rescaled);
  EXPECT_NE(rescaled, original);
  EXPECT_EQ(rescaled->GetTexture(), texture);
  EXPECT_EQ(texture->Width(), 100);
  EXPECT_EQ(rescaled->GetRect(), (Rect{0, 0, 100, 100}));  // the box, not the texture's new size
  EXPECT_EQ(rescaled->Pivot(), glm::vec2(0.5f, 0.5f));
  EXPECT_FALSE(Images::Rescale(Ref<Sprite>(), 1, 1, Images::RESCALE_MODE::FIT));
}

TEST_F(ImagesHeadless, BytesAreAPngThatLoadsBackAndNonImagesGiveTwoByTwo) {
  Ref<Texture2D> texture = Numbered(assets, 5, 3);
  const std::vector<uint8_t> png = Images::GetBytes(texture);
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  Ref<Texture2D> loaded = Images::LoadTexture(png);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Width(), 5);
  EXPECT_TRUE(HoldsBlockAt(*loaded, 0, 0));
  EXPECT_TRUE(loaded->HasMipmaps());

  const std::vector<uint8_t> garbage{1, 2, 3};
  Ref<Texture2D> fallback = Images::LoadTexture(garbage);
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->Width(), 2);
  EXPECT_EQ(fallback->Height(), 2);
  EXPECT_FALSE(Images::LoadTexture(std::nullopt));

  Ref<Texture2D> empty = assets.Add(std::make_unique<Texture2D>(0, 0));
  try {
    Images::GetBytes(empty);
    ADD_FAILURE() << "an empty texture has no PNG";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Problem with image. Go to the Console to get details.");
  }
}

TEST_F(ImagesHeadless, ASpritesOwnPixelsAreItsTextureWhenAsWideElseACopyOfItsRectangle) {
  Ref<Texture2D> atlas = Numbered(assets, 8, 4);
  EXPECT_EQ(Images::GetSpecificTexture(SpriteOf(atlas, {0, 1, 8, 2}), false), atlas);

  Ref<Texture2D> cut = Images::GetSpecificTexture(SpriteOf(atlas, {2, 1, 3, 2}), false);
  ASSERT_TRUE(cut);
  EXPECT_NE(cut, atlas);
  EXPECT_EQ(cut->Width(), 3);
  EXPECT_EQ(cut->Height(), 2);
  EXPECT_TRUE(HoldsBlockAt(*cut, 2, 1));

  // A rectangle that leaves the texture cannot be copied: null, and nothing is logged.
  EXPECT_FALSE(Images::GetSpecificTexture(SpriteOf(atlas, {6, 0, 4, 2}), false));
  EXPECT_FALSE(Images::GetSpecificTexture(Ref<Sprite>(), true));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ImagesHeadless, ColorizeMultipliesColourAndKeepsAlpha) {
  Ref<Texture2D> source = Numbered(assets, 4, 2);
  Ref<Texture2D> same = Images::Colorize(source, glm::vec4(1));
  ASSERT_TRUE(same);
  EXPECT_NE(same, source);
  EXPECT_TRUE(HoldsBlockAt(*same, 0, 0));

  Ref<Texture2D> red = Images::Colorize(source, {1, 0, 0, 0.5f});
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(*red, x, y), Color32(x, 0, 0, 100 + x));
  EXPECT_FALSE(Images::Colorize(Ref<Texture2D>(), glm::vec4(1)));
}

TEST_F(ImagesHeadless, WithNoGpuACopyComesFromMemory) {
  Ref<Texture2D> atlas = Numbered(assets, 8, 4);
  Ref<Texture2D> copy = Images::DecompressTexture2D(atlas, {3, 1, 4, 3});
  ASSERT_TRUE(copy);
  EXPECT_TRUE(HoldsBlockAt(*copy, 3, 1));
  // Past the texture's edge the copy stays transparent, as a read-back past a target's would.
  Ref<Texture2D> over = Images::DecompressTexture2D(atlas, {6, 2, 4, 4});
  EXPECT_EQ(At(*over, 1, 1), Color32(7, 3, 7, 107));
  EXPECT_EQ(At(*over, 2, 0), Color32(0));
  EXPECT_EQ(At(*over, 0, 2), Color32(0));
  EXPECT_FALSE(Images::DecompressTexture2D(Ref<Texture2D>()));
  EXPECT_FALSE(Images::DecompressFullTexture2D(Ref<Sprite>()));
}

TEST_F(ImagesOnGpu, ACopyIsDrawnThroughATemporaryTargetAndLeavesTheActiveOneAlone) {
  Ref<Texture2D> atlas = Numbered(assets, 8, 4);
  Ref<RenderTexture> before = assets.Add(std::make_unique<RenderTexture>(4, 4));
  for (const Ref<RenderTexture>& active : {Ref<RenderTexture>(), before}) {
    Graphics::SetActiveTarget(active);
    Ref<Texture2D> part = Images::DecompressTexture2D(SpriteOf(atlas, {2, 1, 5, 3}));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Width(), 5);
    EXPECT_TRUE(HoldsBlockAt(*part, 2, 1));
    Ref<Texture2D> whole = Images::DecompressFullTexture2D(SpriteOf(atlas, {2, 1, 5, 3}));
    EXPECT_EQ(whole->Width(), 8);
    EXPECT_TRUE(HoldsBlockAt(*whole, 0, 0));
    EXPECT_EQ(Graphics::ActiveTarget(), active);
    EXPECT_EQ(RenderTexturePool::Of(engine).InUseCount(), 0u);
  }
  Graphics::SetActiveTarget(nullptr);
}

TEST_F(ImagesOnGpu, ARenderTextureIsReadBackWhole) {
  Ref<Texture2D> atlas = Numbered(assets, 8, 4);
  Ref<RenderTexture> target = assets.Add(std::make_unique<RenderTexture>(8, 4));
  Graphics::Blit(atlas.Get(), target.Get());
  Ref<Texture2D> read = Images::GetTexture2D(target);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Width(), 8);
  EXPECT_EQ(read->Height(), 4);
  EXPECT_TRUE(HoldsBlockAt(*read, 0, 0));
  EXPECT_FALSE(Graphics::ActiveTarget());
  EXPECT_TRUE(target);
  EXPECT_FALSE(Images::GetTexture2D(Ref<RenderTexture>()));
}

}  // namespace
}  // namespace cf::test
