/*
 * Takes assets out of a zip bundle by path, at once and through requests that finish at a frame,
 * and checks what each outcome leaves in the caller's variable. The fixture writes a real zip into
 * a temporary data folder and loads it as a cached bundle, so a test starts with `bundle` filled.
 * The zip holds a good recipe, a recipe whose JSON breaks off, a picture and a plain text, one for
 * each way a lookup can go. Both tests end by taking the bundle away, since nothing can be read
 * from it afterwards.
 */
#include "toolkit/asset_bundle_extensions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/net/asset_bundle_cache.h"
#include "engine/render/texture.h"
#include "support/temp_dir.h"
#include "support/zip_archive.h"

namespace cf {
namespace {

// An asset with data: the names given to Field are the keys that the JSON in the zip uses, so
// renaming one here means renaming it there.
class Recipe : public Asset {
 public:
  static void Describe(TypeBuilder<Recipe>& type) {
    type.Named("Test.Recipe")
        .Base<Asset>()
        .Field("heat", &Recipe::heat)
        .Field("ingredients", &Recipe::ingredients);
  }
  float heat = 0;
  std::vector<std::string> ingredients;
};

// Has no entry in the zip. It serves as a wrong type to ask for.
class Menu : public Asset {
 public:
  static void Describe(TypeBuilder<Menu>& type) { type.Named("Test.Menu").Base<Asset>(); }
};

// Gives the bytes as a string because the zip entries are pairs of strings. Callers pass unequal
// sides, such as 4 and 2, so that a swap of width and height would show.
std::string PngOf(int width, int height) {
  Texture2D picture(width, height);
  const std::vector<uint8_t> png = picture.EncodeToPNG();
  return std::string(png.begin(), png.end());
}

/// A bundle as the game gets one: a zip file in the versioned cache of the data folder.
struct AssetBundleExtensionsTest : ::testing::Test {
  AssetBundleExtensionsTest() {
    engine.Types().Get<Recipe>();
    engine.Types().Get<Menu>();
    // The path must match the load call below: the folder is the last part of the address, and the
    // file name is version 3 padded to eight digits.
    const std::filesystem::path file = data.Path() / "bundles" / "kitchen.zip" / "00000003.zip";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << test::MakeZip(
        {{"recipes/lava_cake.json",
          R"({"type": "Test.Recipe", "heat": 900, "ingredients": ["ash", "sugar"]})"},
         {"recipes/burnt.json", R"({"type": "Test.Recipe", "heat": })"},
         {"art/icon.png", PngOf(4, 2)},
         {"notes/readme.txt", "not an asset"}});
    // The tests assert `bundle` before they step a frame, so the callback has to run before this
    // constructor ends.
    AssetBundleCache::Of(engine)
        .LoadFromCacheOrDownload("http://127.0.0.1:9/bundles/kitchen.zip", 3)
        .Then([this](const Ref<AssetBundle>& loaded) { bundle = loaded; });
  }

  // The order of these members matters: the engine reads `data.Path()` as it is built, and on the
  // way out the bundle goes first and the folder last.
  test::TempDir data;
  Engine engine{{.dataFolder = data.Path(), .echoLog = false}};
  Ref<AssetBundle> bundle;
};

TEST_F(AssetBundleExtensionsTest, TakesAssetsOutOfABundleOnlyWhenItHasThem) {
  ASSERT_TRUE(bundle);
  Ref<Recipe> recipe;
  ASSERT_TRUE(AssetBundleExtensions::TryGetObject(*bundle, "recipes/lava_cake.json", recipe));
  ASSERT_TRUE(recipe);
  EXPECT_EQ(recipe->heat, 900);
  EXPECT_EQ(recipe->ingredients, (std::vector<std::string>{"ash", "sugar"}));
  // A second take of the same path gives the same object, not a fresh copy.
  Ref<Recipe> again;
  AssetBundleExtensions::TryGetObject(*bundle, "recipes/lava_cake.json", again);
  EXPECT_EQ(again, recipe);

  Ref<Texture2D> icon;
  ASSERT_TRUE(AssetBundleExtensions::TryGetObject(*bundle, "art/icon.png", icon));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Width(), 4);
  EXPECT_EQ(icon->Height(), 2);

  // Held but of another type or kind: found, yet no asset.
  Ref<Menu> menu = recipe.As<Menu>();
  // The return value only says that the path is in the bundle. Whether an asset of the asked type
  // came out has to be read from the reference.
  EXPECT_TRUE(AssetBundleExtensions::TryGetObject(*bundle, "recipes/lava_cake.json", menu));
  EXPECT_FALSE(menu);
  Ref<Asset> notes;
  EXPECT_TRUE(AssetBundleExtensions::TryGetObject(*bundle, "notes/readme.txt", notes));
  EXPECT_FALSE(notes);

  // Starts out filled, so that the check below proves that a failed lookup clears the reference.
  Ref<Recipe> missing = recipe;
  EXPECT_FALSE(AssetBundleExtensions::TryGetObject(*bundle, "recipes/ice_cream.json", missing));
  EXPECT_FALSE(missing);
  // Content that is held but can't be parsed throws; false is kept for a path that is not there.
  EXPECT_THROW(AssetBundleExtensions::TryGetObject(*bundle, "recipes/burnt.json", missing),
               ContentError);

  bundle->Unload();
  EXPECT_FALSE(AssetBundleExtensions::TryGetObject(*bundle, "recipes/lava_cake.json", again));
  EXPECT_FALSE(bundle->LoadAsset<Recipe>("recipes/lava_cake.json"));
  EXPECT_EQ(recipe->heat, 900);  // what was taken out stays
}

TEST_F(AssetBundleExtensionsTest, AsynchronousLoadsFinishAtTheNextFrame) {
  ASSERT_TRUE(bundle);
  std::optional<AssetBundleRequest> request;
  ASSERT_TRUE(
      AssetBundleExtensions::TryGetObjectAsync<Recipe>(*bundle, "recipes/lava_cake.json", request));
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->IsPending());
  Ref<Asset> loaded;
  // The callback is attached while the request is pending and before the frame in which the load
  // runs.
  request->Then([&](const Ref<Asset>& asset) { loaded = asset; });
  engine.StepFrames(1);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded.As<Recipe>()->heat, 900);

  std::optional<AssetBundleRequest> broken;
  // Asking succeeds because the path is held. The parse error comes only with the frame, through
  // Catch, and its text names the file.
  ASSERT_TRUE(AssetBundleExtensions::TryGetObjectAsync(*bundle, "recipes/burnt.json", broken));
  std::string why;
  broken->Catch([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const ContentError& fault) {
      why = fault.what();
    }
  });
  engine.StepFrames(1);
  EXPECT_NE(why.find("recipes/burnt.json"), std::string::npos) << why;

  // Copied from a filled request to show that a path that is not held resets the optional.
  std::optional<AssetBundleRequest> none = broken;
  EXPECT_FALSE(AssetBundleExtensions::TryGetObjectAsync(*bundle, "recipes/ice_cream.json", none));
  EXPECT_FALSE(none);

  // A bundle that goes before its load ran rejects the request.
  ASSERT_TRUE(AssetBundleExtensions::TryGetObjectAsync(*bundle, "art/icon.png", request));
  bool rejected = false;
  request->Catch([&](std::exception_ptr) { rejected = true; });
  // The removal has to come between the request and the frame; after the frame the load would
  // already have run.
  engine.Objects().Remove(bundle.Id());
  engine.StepFrames(1);
  EXPECT_TRUE(rejected);
}

}  // namespace
}  // namespace cf
