/*
 * Covers colours derived from text and palettes that keep named sets of material colours. The
 * first tests work out hashes and hues independently and compare them with ColorExtensions. The
 * palette tests share a fixture with three named materials held by the engine's assets, and a
 * listener that collects log lines. A palette keeps one list of materials, and each save has its
 * own lists of names and colours, which have to follow every change to that list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/render/register_types.h"
#include "toolkit/color_extensions.h"
#include "toolkit/color_palette_asset.h"

namespace cf {
namespace {

// Each step multiplies the hash by 31 and adds the next unit: "ab" gives 97 * 31 + 98 = 3105. The
// surrogate pair gives 55357 * 31 + 56832 = 1772899; hashing the UTF-8 bytes would give something
// else.
TEST(ColorExtensions, HashesTheUtf16UnitsOfTheText) {
  const struct {
    const char* text;
    int32_t hash;
  } cases[] = {{"", 0},
               {"a", 97},
               {"ab", 3105},
               {"\xC3\xA9", 233},                   // one unit
               {"\xF0\x9F\x98\x80", 1772899},       // two units, a surrogate pair
               {"Cinderfall volcano", 439349046}};  // wraps at 32 bits
  for (auto [text, hash] : cases) EXPECT_EQ(ColorExtensions::GetHashCode(text), hash) << text;
  EXPECT_EQ(ColorExtensions::WithAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f),
            glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
}

/// The hue in [0, 1) of a colour of full saturation and brightness.
float HueOf(glm::vec4 c) {
  const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
  const float span = high - low;
  // Grey has no hue, and its span of 0 must not become a divisor below.
  if (span == 0) return 0;
  // The strongest channel picks the base and the other two give the offset: pure green is 2 + 0
  // sixths, a hue of 1/3.
  float sixths = high == c.r   ? (c.g - c.b) / span
                 : high == c.g ? 2 + (c.b - c.r) / span
                               : 4 + (c.r - c.g) / span;
  // A red that leans to blue comes out negative: (1, 0, 0.5) gives -0.5, which becomes 5.5 sixths,
  // about 0.917.
  if (sixths < 0) sixths += 6;
  return sixths / 6;
}

TEST(ColorExtensions, UniqueColorsFollowTheTextAndSkipTheBlues) {
  int shifted = 0;
  for (int i = 0; i < 2000; ++i) {
    const std::string text = "building " + std::to_string(i);
    const glm::vec4 color = ColorExtensions::GetUniqueColor(text, 1, 1);
    EXPECT_EQ(color, ColorExtensions::GetUniqueColor(text, 1, 1));
    const float hue = HueOf(color);
    // The bounds lie slightly inside the skipped band, to leave room for rounding on the way from
    // hue to colour and back.
    EXPECT_FALSE(hue >= 0.6112f && hue < 0.7499f) << text << " has hue " << hue;
    // The hash is read as unsigned, so a negative one still lands in [0, 1): -1 gives a fraction
    // just below 1. The divisor is 2 to the power of 32.
    const double raw = static_cast<uint32_t>(ColorExtensions::GetHashCode(text)) / 4294967296.0;
    // Counts texts whose plain hue would reach the band or lie above it. With none of them the
    // loop would say nothing about the skipping.
    if (raw >= 0.6111111) ++shifted;
  }
  EXPECT_GT(shifted, 0) << "some texts fall in the band that is skipped";
  // Saturation and brightness are as given: half saturation at 0.8 brightness.
  const glm::vec4 pale = ColorExtensions::GetUniqueColor("a", 0.5f, 0.8f);
  EXPECT_FLOAT_EQ(std::max({pale.r, pale.g, pale.b}), 0.8f);
  // The lowest channel is brightness * (1 - saturation) = 0.8 * 0.5.
  EXPECT_FLOAT_EQ(std::min({pale.r, pale.g, pale.b}), 0.4f);
  EXPECT_EQ(pale.a, 1);
}

struct ColorPaletteTest : ::testing::Test {
  ColorPaletteTest() {
    render::RegisterTypes(engine.Types());
    engine.Logger().AddListener(this,
                                [this](const LogEntry& entry) { lines.push_back(entry.message); });
    for (const char* name : {"Roof", "Wall", "Lava"}) {
      Ref<Material> material =
          assets.Add(std::make_unique<Material>(), std::string("materials/") + name);
      // Named before it is listed, because the palette and its saves refer to materials by name.
      material->SetName(name);
      palette.AddMaterial(material);
    }
  }

  // The engine has to be declared first, as `assets` is a reference to an object it holds.
  Engine engine{{.echoLog = false}};
  Assets& assets = engine.Static<Assets>();
  ColorPaletteAsset palette;
  std::vector<std::string> lines;
};

TEST_F(ColorPaletteTest, SavesFollowTheListOfMaterials) {
  palette.CreateSave("Day");
  palette.CreateSave("Night", {0, 0, 0.2f, 1});
  ASSERT_EQ(palette.GetSaves().size(), 2u);
  EXPECT_EQ(palette.GetSaves()[1].materialNames,
            (std::vector<std::string>{"Roof", "Wall", "Lava"}));
  EXPECT_EQ(palette.GetSaves()[1].materialColors[2], glm::vec4(0, 0, 0.2f, 1));

  Ref<Material> glass = assets.Add(std::make_unique<Material>());
  glass->SetName("Glass");
  palette.AddMaterial(glass);
  palette.AddMaterial(glass);  // listed already
  EXPECT_EQ(palette.GetMaterialNames().size(), 4u);
  // A material listed later joins every save in white, even "Night", which was made with another
  // colour.
  for (const auto& save : palette.GetSaves()) {
    EXPECT_EQ(save.materialNames.back(), "Glass");
    EXPECT_EQ(save.materialColors.back(), glm::vec4(1));
  }
  // Removal closes the gap in the list and in each save, so "Glass" moves from index 3 to 2. The
  // second call finds nothing and says so.
  EXPECT_TRUE(palette.RemoveMaterial("Wall"));
  EXPECT_FALSE(palette.RemoveMaterial("Wall"));
  EXPECT_EQ(palette.GetMaterial("Glass"), glass);
  EXPECT_EQ(palette.GetMaterial(2), glass);
  EXPECT_FALSE(palette.GetMaterial(9));
  for (const auto& save : palette.GetSaves())
    EXPECT_EQ(save.materialNames, (std::vector<std::string>{"Roof", "Lava", "Glass"}));
}

TEST_F(ColorPaletteTest, ApplyingASaveColoursEachMaterialAndSkipsAMissingOne) {
  palette.CreateSave("Dusk", {1, 0.5f, 0, 1});
  ColorPaletteAsset::ColorPaletteSave& dusk = palette.GetSaves()[0];
  // Taken out of the save only; the palette still lists it, so applying the save has to choose a
  // colour for it.
  dusk.RemoveMaterial("Lava");  // no colour for it: white
  // The name stays in the lists while the material itself is gone. Applying logs one line for it
  // and goes on to "Lava", which comes after it.
  assets.Unload("materials/Wall");
  palette.ApplySave("Dusk");
  EXPECT_EQ(palette.GetMaterial("Roof")->Color(), glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(palette.GetMaterial("Lava")->Color(), glm::vec4(1));
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{"Color Palette: Material `Wall` is null, can't apply color."}));
}

TEST_F(ColorPaletteTest, DuplicatingAndDeletingMoveTheSelection) {
  // This getter can change the palette: with no saves it adds "White", which is why "Second" below
  // has index 1.
  EXPECT_EQ(palette.GetCurrentSave()->name, "White") << "an asset with no save gets one";
  palette.CreateSave("Second");
  palette.selectedSave = 1;
  // The copy is added at the end, at index 2, and becomes the selected save.
  palette.DuplicateCurrentSave();
  EXPECT_EQ(palette.selectedSave, 2);
  palette.GetCurrentSave()->materialColors[0] = {0, 1, 0, 1};
  EXPECT_EQ(palette.GetSaves()[1].materialColors[0], glm::vec4(1)) << "the copy has its own lists";

  palette.DeleteCurrentSave();  // the third
  EXPECT_EQ(palette.GetSaves().size(), 2u);
  EXPECT_EQ(palette.GetSaves()[1].name, "Second");
  // Deleting selects the first save, not a neighbour of the deleted one.
  EXPECT_EQ(palette.selectedSave, 0);

  // A selection outside the saves gives none, and changes nothing when used.
  palette.selectedSave = 7;
  EXPECT_EQ(palette.GetCurrentSave(), nullptr);
  palette.DeleteCurrentSave();
  palette.DuplicateCurrentSave();
  EXPECT_EQ(palette.GetSaves().size(), 2u);
}

}  // namespace
}  // namespace cf
