/*
 * Checks how profile records are written to data.json and read back from it. Each test runs on the
 * fixture's engine; Start replaces that engine on the same data folder, and Open fetches the
 * profile and hooks the event counters. Files are planted with WriteText before the profile is
 * opened or before an explicit Load, because loading is what reads them. The expected texts are
 * compared byte for byte, so record order, field order and escaping all count.
 */
#include "framework/profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "engine/core/file_io.h"
#include "framework/level_profile.h"
#include "framework/register_types.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

// Saved under the className "WalletLike", the last part of the registered name. Its fields are
// written in the order Describe lists them, so swapping the two Field calls would change the
// expected bytes below.
struct WalletLike : ProfileData {
  static void Describe(TypeBuilder<WalletLike>& type) {
    type.Named("Test.Records.WalletLike")
        .Base<ProfileData>()
        .Field("name", &WalletLike::name)
        .Field("coins", &WalletLike::coins);
  }
  std::string name;
  int32_t coins = 0;
};

// Not a profile record itself: it appears only as the element type of WorldsLike::worlds, and
// Start does not register it on its own.
struct WorldDescLike {
  static void Describe(TypeBuilder<WorldDescLike>& type) {
    type.Named("Test.Records.WorldDescLike")
        .Field("worldId", &WorldDescLike::worldId)
        .Field("maxWaveIndex", &WorldDescLike::maxWaveIndex);
  }
  int32_t worldId = 0;
  int32_t maxWaveIndex = 0;
};

// Covers a record holding a list of structs. Untouched, it is saved as an empty worlds array and a
// currentWorldId of 0.
struct WorldsLike : ProfileData {
  static void Describe(TypeBuilder<WorldsLike>& type) {
    type.Named("Test.Records.WorldsLike")
        .Base<ProfileData>()
        .Field("worlds", &WorldsLike::worlds)
        .Field("currentWorldId", &WorldsLike::currentWorldId);
  }
  std::vector<WorldDescLike> worlds;
  int32_t currentWorldId = 0;
};

/// A plain record that is no save record: the file may never make one.
struct NotAProfile {
  // It lacks Base<ProfileData>, which is what sets it apart from the records above, although Start
  // registers it just like them.
  static void Describe(TypeBuilder<NotAProfile>& type) {
    type.Named("Test.Records.NotAProfile").Field("x", &NotAProfile::x);
  }
  int32_t x = 0;
};

struct ProfileTest : ::testing::Test {
  // Declared before the engine because Start, called from the constructor, needs its path. It also
  // keeps the files in place from one engine to the next.
  test::TempDir folder;
  // Optional, so that one test can destroy the engine and build another.
  std::optional<Engine> engine;
  int loaded = 0, saved = 0, cleared = 0;

  ProfileTest() { Start(); }
  // The engine goes first, while the folder and the counters that the event handlers write to
  // still exist.
  ~ProfileTest() override { engine.reset(); }

  /// A new engine on the same data folder: a restart of the game.
  void Start() {
    // The old engine is destroyed before the next is built, so the two never use the folder at the
    // same time.
    engine.reset();
    engine.emplace(EngineOptions{.dataFolder = folder.Path(), .echoLog = false});
    framework::RegisterTypes(engine->Types());
    // Registration has to come before Open: the profile loads as it is created and needs these
    // types to turn a className into a record.
    engine->Types().Register<WalletLike>();
    engine->Types().Register<WorldsLike>();
    engine->Types().Register<NotAProfile>();
    loaded = saved = cleared = 0;
  }
  /// The profile, created (and so loaded) on first use.
  Profile& Open() {
    Profile& profile = *Profile::Instance();
    // A subscriber on savedEvent marks a profile that is already hooked. Without this check a
    // second Open on the same engine would count each save twice.
    if (!profile.savedEvent.HasSubscribers()) {
      profile.savedEvent.Add(this, [this] { ++saved; });
      profile.clearedEvent.Add(this, [this] { ++cleared; });
    }
    return profile;
  }
  std::filesystem::path File() const { return folder / "data.json"; }
  // The placeholder makes a comparison against an absent file fail with readable text.
  std::string FileText() const { return ReadFile(File()).value_or("(none)"); }
  /// Removed first: the file system flushes a file that is truncated in place, which is slow.
  void WriteText(const std::string& text) const {
    std::filesystem::remove(File());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next step reads it.
    std::ofstream(File(), std::ios::binary) << text;
  }
};

// Two layers of JSON: toSerializeStr holds the record as JSON text inside a JSON string. A quote
// in the name is therefore escaped twice, first to \" in the record and then to \\\" in the file.
constexpr char kSaved[] =
    R"({"profiles":[{"className":"LevelProfileData","toSerializeStr":"{\"level\":3}"},)"
    R"({"className":"WalletLike","toSerializeStr":"{\"name\":\"a \\\"b\\\"\",\"coins\":12}"}]})";

TEST_F(ProfileTest, WritesTheDocumentedBytesThatSurviveARestart) {
  Profile& profile = Open();
  EXPECT_EQ(profile.GetData<LevelProfileData>()->level, 0);  // first start
  profile.GetData<LevelProfileData>()->level = 3;
  auto wallet = profile.GetData<WalletLike>();
  wallet->name = "a \"b\"";
  wallet->coins = 12;
  profile.Save();
  EXPECT_EQ(FileText(), kSaved);
  EXPECT_EQ(saved, 1);

  Start();
  // Start destroyed the earlier engine, so the profile is fetched again instead of being used
  // through the old reference.
  Profile& again = Open();
  EXPECT_EQ(again.GetData<LevelProfileData>()->level, 3);
  EXPECT_EQ(again.GetData<WalletLike>()->name, "a \"b\"");
  EXPECT_EQ(again.GetData<WalletLike>()->coins, 12);
  // Saving what was just loaded, with nothing changed, must reproduce the same bytes.
  again.Save();
  EXPECT_EQ(FileText(), kSaved);
}

// Save is never called here: IncLevel has to write the file by itself, and a component on the
// restarted engine has to read the 2 back.
TEST_F(ProfileTest, TheLevelProfileSavesEachChange) {
  Ref<SceneObject> object = World::Of(*engine).CreateObject("Level");
  Ref<LevelProfile> level = object->AddComponent<LevelProfile>();
  level->IncLevel();
  level->IncLevel();
  EXPECT_EQ(FileText(),
            R"({"profiles":[{"className":"LevelProfileData","toSerializeStr":"{\"level\":2}"}]})");
  Start();
  EXPECT_EQ(World::Of(*engine).CreateObject("Level")->AddComponent<LevelProfile>()->Level(), 2);
}

TEST_F(ProfileTest, ALaterElementOfATypeWinsAndKeepsTheFirstPlace) {
  // The wallet stands at places one and three with coins 1 and 2. The value must come from the
  // later one and the position from the earlier one, so the saved order is wallet, level, worlds.
  WriteText(R"({"profiles":[{"className":"WalletLike","toSerializeStr":"{\"coins\":1}"},)"
            R"({"className":"LevelProfileData","toSerializeStr":"{\"level\":4}"},)"
            R"({"className":"WalletLike","toSerializeStr":"{\"coins\":2}"},)"
            R"({"className":"WorldsLike","toSerializeStr":""}]})");
  Profile& profile = Open();
  EXPECT_EQ(profile.GetData<WalletLike>()->coins, 2);
  EXPECT_TRUE(profile.GetData<WorldsLike>()->worlds.empty());  // held as null: a fresh record
  profile.Save();
  // Fields missing from the planted text are written out with their defaults, here an empty name.
  EXPECT_EQ(
      FileText(),
      R"({"profiles":[{"className":"WalletLike","toSerializeStr":"{\"name\":\"\",\"coins\":2}"},)"
      R"({"className":"LevelProfileData","toSerializeStr":"{\"level\":4}"},)"
      R"({"className":"WorldsLike","toSerializeStr":"{\"worlds\":[],\"currentWorldId\":0}"}]})");
}

TEST_F(ProfileTest, ClearingWritesAnEmptyList) {
  Profile& profile = Open();
  profile.GetData<LevelProfileData>()->level = 9;
  // Clear writes the file without a Save, and the record asked for afterwards is a new one with
  // level 0.
  profile.Clear();
  EXPECT_EQ(FileText(), R"({"profiles":[]})");
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(profile.GetData<LevelProfileData>()->level, 0);
}

TEST_F(ProfileTest, ElementsOfUnknownTypesAreWrittenBackUnchanged) {
  // The additional key "v" shows that the element is kept whole, not rebuilt from className and
  // toSerializeStr.
  const std::string future = R"({"className":"FutureData","toSerializeStr":"{\"x\":1}","v":2})";
  // This type is registered but is no profile record, so it must be treated like an unknown one.
  const std::string notAProfile = R"({"className":"NotAProfile","toSerializeStr":"{\"x\":5}"})";
  WriteText(R"({"profiles":[)" + future + "," + notAProfile +
            R"(,{"className":"LevelProfileData","toSerializeStr":"{\"level\":1}"}]})");
  Profile& profile = Open();
  profile.GetData<LevelProfileData>()->level = 2;
  profile.Save();
  EXPECT_EQ(FileText(),
            R"({"profiles":[)" + future + "," + notAProfile +
                R"(,{"className":"LevelProfileData","toSerializeStr":"{\"level\":2}"}]})");
  // An unknown type does not make the file unreadable, so nothing is moved aside.
  EXPECT_FALSE(std::filesystem::exists(folder / "data.json.unreadable-1"));
}

TEST_F(ProfileTest, AFileWithAnythingUnreadableIsMovedAsideAtOnceAndTheReadableRecordsKept) {
  // One good record, one whose coins is a string instead of a number, and a bare 7 that is no
  // record at all.
  const std::string original =
      R"({"profiles":[{"className":"LevelProfileData","toSerializeStr":"{\"level\":6}"},)"
      R"({"className":"WalletLike","toSerializeStr":"{\"coins\":\"many\"}"},7]})";
  WriteText(original);
  // Counted before Open, since the load inside it logs the warning.
  const int64_t warnings = engine->Logger().WarningCount();
  Profile& profile = Open();
  EXPECT_EQ(engine->Logger().WarningCount() - warnings, 1) << "one line says where it went";
  EXPECT_EQ(ReadFile(folder / "data.json.unreadable-1"), original);
  EXPECT_EQ(profile.GetData<LevelProfileData>()->level, 6);
  EXPECT_EQ(profile.GetData<WalletLike>()->coins, 0);
  profile.Save();
  // The wallet is back with default values, and the 7 is gone from the list; it survives only in
  // the file moved aside.
  EXPECT_EQ(FileText(),
            R"({"profiles":[{"className":"LevelProfileData","toSerializeStr":"{\"level\":6}"},)"
            R"({"className":"WalletLike","toSerializeStr":"{\"name\":\"\",\"coins\":0}"}]})");
  profile.Save();  // once aside is enough
  EXPECT_FALSE(std::filesystem::exists(folder / "data.json.unreadable-2"));

  // A document cut off in the middle, then an empty file.
  for (const char* broken : {"{\"profiles\":[", ""}) {
    WriteText(broken);
    Start();
    Open();
    // The copy numbered 1 from above still exists, so the next free number is 2. The loop deletes
    // that copy at its end, so the second text gets the same number.
    EXPECT_EQ(ReadFile(folder / "data.json.unreadable-2"), broken);
    EXPECT_FALSE(std::filesystem::exists(File()));
    Profile::Instance()->Save();
    EXPECT_EQ(FileText(), R"({"profiles":[]})");
    std::filesystem::remove(folder / "data.json.unreadable-2");
  }
}

TEST_F(ProfileTest, AFailedWriteKeepsTheRecordsWarnsOnceAndRaisesNoSavedEvent) {
  Profile& profile = Open();
  profile.GetData<LevelProfileData>()->level = 5;
  // Made after Open, so that only the saves meet it and not the load.
  std::filesystem::create_directory(File());  // a folder where the file should go
  const int64_t warnings = engine->Logger().WarningCount();
  EXPECT_FALSE(profile.Save());
  EXPECT_FALSE(profile.Save());
  EXPECT_EQ(engine->Logger().WarningCount() - warnings, 1);
  EXPECT_EQ(saved, 0);
  // With the folder gone the next save succeeds, and it must still hold the level 5 set before the
  // failures.
  std::filesystem::remove(File());
  EXPECT_TRUE(profile.Save());
  EXPECT_EQ(saved, 1);
  Start();
  EXPECT_EQ(Open().GetData<LevelProfileData>()->level, 5);
}

TEST_F(ProfileTest, RandomAndMutatedFilesNeverCrashAndAlwaysSaveAReadableFile) {
  const std::vector<std::string> valid = {
      kSaved,
      R"({"profiles":[{"className":"WorldsLike","toSerializeStr":"{\"worlds\":[{\"worldId\":1,\"maxWaveIndex\":3}],\"currentWorldId\":1}"}]})",
      R"({"profiles":[{"className":"Unknown","toSerializeStr":"{}"},{"className":"LevelProfileData","toSerializeStr":""}]})"};
  // JSON punctuation, digits and the letters of true, false and null, so that random edits often
  // stay close to valid JSON.
  const std::string alphabet = "{}[]\":,\\ 0123456789-.eEtruefalsnl";
  // A fixed seed, so a failing round can be repeated with the same standard library.
  std::mt19937 random(7041);
  auto pick = [&](size_t count) {
    // The upper bound is inclusive, hence count - 1. A count of 0 would wrap around, so callers
    // must pass at least 1.
    return std::uniform_int_distribution<size_t>(0, count - 1)(random);
  };
  Profile& profile = Open();
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // One round in four is pure noise of 0 to 59 characters; the others make 1 to 4 edits to a
    // valid text.
    if (round % 4 == 0) {
      for (size_t i = pick(60); i > 0; --i) text += alphabet[pick(alphabet.size())];
    } else {
      text = valid[pick(valid.size())];
      for (int edits = static_cast<int>(pick(4)); edits >= 0; --edits) {
        // The text cannot be empty here: the valid ones have over a hundred characters, and four
        // edits remove at most 20.
        const size_t at = pick(text.size());
        switch (pick(3)) {
          case 0:
            text[at] = alphabet[pick(alphabet.size())];
            break;
          case 1:
            text.erase(at, 1 + pick(5));
            break;
          default:
            text.insert(at, 1, alphabet[pick(alphabet.size())]);
            break;
        }
      }
    }
    WriteText(text);
    profile.Load();
    // Deleting it each round keeps the name with number 1 free. Removing a path that does not
    // exist is no error.
    std::filesystem::remove(folder / "data.json.unreadable-1");  // moved aside by the load
    if (round % 100 != 0) continue;  // a save waits for the disk: check every 100th
    profile.Save();
    std::filesystem::remove(folder / "data.json.unreadable-1");
    // What it wrote reads back whole.
    int loadedAgain = 0;
    profile.loadedEvent.Add(this, [&] { ++loadedAgain; });
    profile.Load();
    // The handler refers to a local of this round, so it must be removed before the round ends.
    profile.loadedEvent.RemoveAll(this);
    ASSERT_EQ(loadedAgain, 1) << "after " << text << " it wrote " << FileText();
  }
}

}  // namespace
}  // namespace cf
