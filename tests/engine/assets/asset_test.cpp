/*
 * Writes small JSON assets into a temporary folder and loads them through an engine's Assets. A
 * load turns a path without extension into a file, picks the type the file names, fills the
 * described fields and follows references to other assets. Types are registered before the first
 * load, since files refer to them by full name. Loaded assets are shared by path until they are
 * unloaded, so tests that change a file depend on nothing having been kept for it.
 */
#include "engine/assets/asset.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/value_types.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

// Describe lists what a file may set. The call counter is left out of it, so it changes only
// through OnLoaded and shows how often an object was finished.
class Tuning : public Asset {
 public:
  static void Describe(TypeBuilder<Tuning>& type) {
    type.Named("Test.Tuning")
        .Base<Asset>()
        .Field("speed", &Tuning::speed)
        .Field("steps", &Tuning::steps)
        .Field("fallback", &Tuning::fallback);
  }
  float speed = 1;
  std::vector<int> steps;
  Ref<Tuning> fallback;
  int loadedCalls = 0;

 protected:
  void OnLoaded() override { ++loadedCalls; }
};

// Derived from Tuning, so a reference to the base can hold it, while a plain Tuning must not pass
// for it.
class FastTuning : public Tuning {
 public:
  static void Describe(TypeBuilder<FastTuning>& type) {
    type.Named("Test.FastTuning").Base<Tuning>().Field("boost", &FastTuning::boost);
  }
  float boost = 0;
};

// Has no relation to Tuning beyond the common base, which makes it the wrong type to ask for in a
// mismatch.
class Palette : public Asset {
 public:
  static void Describe(TypeBuilder<Palette>& type) { type.Named("Test.Palette").Base<Asset>(); }
};

struct AssetsTest : ::testing::Test {
  // Declared before the engine, whose settings use the folder; destruction runs in reverse, so the
  // engine is gone before the folder is.
  test::TempDir dir;
  Engine engine{{.assetsFolder = dir / "assets", .echoLog = false}};
  Assets& assets = engine.Static<Assets>();

  AssetsTest() {
    assets::RegisterTypes(engine.Types());
    engine.Types().Register<Tuning>();
    engine.Types().Register<FastTuning>();
    engine.Types().Register<Palette>();
  }
  // Takes a path relative to the assets folder and creates the folders it needs. The stream is a
  // temporary that closes at the end of its statement, so the text is on file before a load
  // follows.
  void Write(const std::string& path, const std::string& text) {
    const std::filesystem::path file = dir / ("assets/" + path);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
};

TEST_F(AssetsTest, LoadsFieldsAndReferencedAssetsOnceByPath) {
  Write("tuning/volcano.json",
        R"({"type": "Test.Tuning", "speed": 2.5, "steps": [1, 2], "fallback": "tuning/base"})");
  Write("tuning/base.json", R"({"type": "Test.FastTuning", "boost": 3})");
  Write("tuning/plain.json", R"({"speed": 4})");
  Write("resources/Look.json", R"({"type": "Test.Palette"})");

  Ref<Tuning> volcano = assets.Load<Tuning>("tuning/volcano");
  ASSERT_TRUE(volcano);
  EXPECT_EQ(volcano->speed, 2.5f);
  EXPECT_EQ(volcano->steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(volcano->Path(), "tuning/volcano");
  EXPECT_EQ(volcano->loadedCalls, 1);
  ASSERT_TRUE(volcano->fallback);
  // The reference is declared as the base type, yet the object has the type its own file names,
  // with that type's extra field filled.
  EXPECT_EQ(volcano->fallback.As<FastTuning>()->boost, 3);
  EXPECT_EQ(volcano->fallback, assets.Load<Tuning>("tuning/base"));  // loaded once, kept
  EXPECT_EQ(assets.Load<Tuning>("tuning/volcano"), volcano);
  EXPECT_EQ(volcano->loadedCalls, 1);

  EXPECT_EQ(assets.Load<Tuning>("tuning/plain")->speed, 4);  // no "type": the wanted one
  // A wrong type or a missing file gives an empty reference; exceptions are left for broken
  // content and bad paths. Asking for a derived type where the file holds the base counts as wrong
  // too.
  EXPECT_FALSE(assets.Load<Palette>("tuning/volcano"));      // holds another type
  EXPECT_FALSE(assets.Load<FastTuning>("tuning/volcano"));
  EXPECT_FALSE(assets.Load<Tuning>("tuning/missing"));
  // The path is taken relative to the resources folder inside the assets folder.
  EXPECT_TRUE(Resources::Load<Palette>("Look"));

  // References do not keep an asset alive: unloading empties the one still held here, and the next
  // load reads the file again.
  assets.Unload("tuning/volcano");
  EXPECT_FALSE(volcano);
  EXPECT_TRUE(assets.Load<Tuning>("tuning/volcano"));
}

TEST_F(AssetsTest, BrokenFilesAreRefusedWithFilePlaceAndName) {
  // Each expected text starts with line and column. They point at the value and not its key: in
  // the first case the key 'sped' starts in column 5 and its value 3 in column 13. Text that
  // breaks off is reported one column past its last character.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"{\"type\": \"Test.Tuning\",\n  \"speed\": 2,\n    \"sped\": 3}",
       ":3:13: Test.Tuning has no field 'sped'"},
      {R"({"type": "Test.Tunning"})", ":1:10: no type is named 'Test.Tunning'"},
      {R"({"type": 3})", ":1:10: expected the full name of an asset type"},
      {R"({"speed": "fast"})", ":1:11: expected a number"},
      {R"({"steps": [1, "two"]})", ":1:15: expected a number"},
      {R"({"speed": 2, "steps": [1,)", ":1:26: the text ends before the document is complete"},
      {R"({"fallback": "tuning/none"})", ":1:14: no asset at 'tuning/none'"},
      {R"({"fallback": "../outside"})", ":1:14: '../outside' is no asset path"},
      {R"({"fallback": "tuning/broken"})",
       ":1:14: 'tuning/broken' contains itself: "
       "tuning/broken -> tuning/broken"},
  };
  for (const auto& [text, error] : cases) {
    // The same path is reused for each case. That works because a refused load keeps nothing, so
    // the next one reads the new text.
    Write("tuning/broken.json", text);
    try {
      assets.Load<Tuning>("tuning/broken");
      ADD_FAILURE() << text;
    } catch (const ContentError& fault) {
      EXPECT_TRUE(fault.file.ends_with("assets/tuning/broken.json")) << fault.file;
      EXPECT_NE(std::string(fault.what()).find(error), std::string::npos)
          << fault.what() << "\nwanted: " << error;
    }
    // Some cases fail after an earlier field was read, such as the speed ahead of the broken
    // steps; the half-filled object must not remain among the loaded ones.
    EXPECT_TRUE(assets.Loaded<Tuning>().empty());
  }
}

TEST_F(AssetsTest, RefusesPathsThatLeaveTheAssetsFolder) {
  // This one really exists outside the folder, so its refusal comes from the path and not from a
  // missing file.
  Write("../outside.json", R"({"type": "Test.Tuning"})");
  Write("inside.json", R"({"type": "Test.Tuning"})");
  for (const char* path :
       {"../outside", "/etc/passwd", "tuning/../../outside", "./inside", "a//b", "a\\b", ""}) {
    // Load throws on a malformed path, while Exists answers false, so a caller can probe a path
    // without catching anything.
    EXPECT_THROW(assets.Load<Tuning>(path), std::invalid_argument) << path;
    EXPECT_FALSE(assets.Exists(path)) << path;
  }
  EXPECT_TRUE(assets.Load<Tuning>("inside"));
}

TEST(GeneratedAssets, AreFoundAfterTheSourceFolderAndMayReferToIt) {
  test::TempDir dir;
  const auto write = [&](const std::string& path, const std::string& text) {
    std::filesystem::create_directories((dir / path).parent_path());
    std::ofstream(dir / path) << text;
  };
  // The same path holds speed 1 in the source folder and 2 in the generated one, so the speed
  // tells which was read.
  write("assets/tuning/base.json", R"({"type": "Test.Tuning", "speed": 1})");
  write("generated/tuning/base.json", R"({"type": "Test.Tuning", "speed": 2})");
  write("generated/tuning/made.json",
        R"({"type": "Test.Tuning", "speed": 3, "fallback": "tuning/base"})");
  Engine engine{{.assetsFolder = dir / "assets",
                 .generatedAssetsFolder = dir / "generated",
                 .echoLog = false}};
  engine.Types().Register<Tuning>();
  Assets& assets = engine.Static<Assets>();
  Ref<Tuning> made = assets.Load<Tuning>("tuning/made");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->speed, 3);
  // The reference is looked up by path through both folders again, so the generated neighbour of
  // the referring file does not win.
  EXPECT_EQ(made->fallback->speed, 1) << "the source folder comes first";
  EXPECT_TRUE(assets.Exists("tuning/made"));
  EXPECT_FALSE(assets.Exists("tuning/none"));
}

}  // namespace
}  // namespace cf
