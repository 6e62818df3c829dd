/*
 * Writes a button profile and an item that refers to it as JSON into a temporary assets folder,
 * then loads both to check the values read, the defaults and the shared reference.
 */
#include "framework/button_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/buyable_data.h"
#include "framework/register_types.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

TEST(ButtonProfile, LoadsFromContentWithItsDefaultsAndServesTheShop) {
  test::TempDir folder;
  Engine engine{{.assetsFolder = folder.Path(), .echoLog = false}};
  framework::RegisterTypes(engine.Types());
  std::filesystem::create_directories(folder / "ui");
  std::ofstream(folder / "ui/green.json") << R"({"type": "Framework.UI.ButtonProfile",
      "pressedOffset": [0, -6], "disabledColor": [0.5, 0.5, 0.5, 1]})";
  // The profile is named by its path without the extension, the same key that Load takes below.
  std::ofstream(folder / "ui/quake.json") << R"({"type": "Framework.Data.StaticData.BuyableData",
      "buyableName": "Quake", "buttonProfile": "ui/green"})";

  Assets& assets = engine.Static<Assets>();
  Ref<ButtonProfile> green = assets.Load<ButtonProfile>("ui/green");
  ASSERT_TRUE(green);
  EXPECT_EQ(green->pressedOffset, glm::vec2(0, -6));
  EXPECT_EQ(green->disabledColor, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(green->normalTextColor, glm::vec4(1));
  EXPECT_FALSE(green->enabledNormalSprite);
  EXPECT_EQ(assets.Load<BuyableData>("ui/quake")->buttonProfile, green);

  // A profile made without a file has -10, so the -6 above did come from the JSON.
  EXPECT_EQ(assets.Create<ButtonProfile>()->pressedOffset, glm::vec2(0, -10));
}

}  // namespace
}  // namespace cf
