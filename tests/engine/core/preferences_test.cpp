/*
 * Checks that preferences keep a value's type, reach a JSON file in the data folder and come back
 * in the next engine. Tests change values through the engine's Preferences static, then either
 * step frames, call Save or let the engine end, and read the file back with ReadJSON. Warnings
 * listens to the engine's log, so the tests on unreadable files and failed writes can count what
 * was reported. The file must be in place before the static is first requested, since that is when
 * it gets loaded.
 */
#include "engine/core/preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/json.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

using test::TempDir;

/// Collects the warnings of an engine's log.
class Warnings {
 public:
  // The listener captures this and is registered under it, so the destructor has to remove it.
  // Declare a Warnings after its engine: locals are destroyed in reverse order, and the destructor
  // still needs the log.
  explicit Warnings(Engine& engine) : engine(engine) {
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level == LogLevel::Warning) lines.push_back(entry.message);
    });
  }
  ~Warnings() { engine.Logger().RemoveListeners(this); }

  Engine& engine;
  std::vector<std::string> lines;
};

EngineOptions On(const TempDir& dir) { return {.dataFolder = dir.Path(), .echoLog = false}; }

// Gives null when the file cannot be read, which lets a test assert that nothing has been written
// yet.
JSONPtr ReadJSON(const std::filesystem::path& file) {
  const std::optional<std::string> text = ReadFile(file);
  return text ? JSONNode::Parse(*text) : nullptr;
}

TEST(Preferences, KeepTheirTypesApart) {
  // Without a data folder the values live in memory: File() is empty, and Save() still reports
  // success.
  Engine engine({.echoLog = false});
  Preferences& preferences = engine.Static<Preferences>();
  preferences.SetInt("coins", 5);
  preferences.SetFloat("volume", 0.5f);
  preferences.SetString("name", "Ada");

  EXPECT_EQ(preferences.GetInt("coins"), 5);
  EXPECT_EQ(preferences.GetFloat("volume"), 0.5f);
  EXPECT_EQ(preferences.GetString("name"), "Ada");
  // A getter returns its fallback when the key exists with another type, just as it does for a
  // missing key.
  EXPECT_EQ(preferences.GetInt("name", -1), -1);
  EXPECT_EQ(preferences.GetFloat("coins", 2), 2);
  EXPECT_EQ(preferences.GetString("volume", "none"), "none");
  EXPECT_EQ(preferences.GetInt("missing"), 0);
  EXPECT_EQ(preferences.GetString("missing"), "");

  // A key holds one type at a time, so storing a string drops the integer.
  preferences.SetString("coins", "five");
  EXPECT_EQ(preferences.GetInt("coins", -1), -1);
  EXPECT_EQ(preferences.GetString("coins"), "five");

  preferences.DeleteKey("coins");
  EXPECT_FALSE(preferences.HasKey("coins"));
  EXPECT_TRUE(preferences.HasKey("name"));
  preferences.DeleteAll();
  EXPECT_FALSE(preferences.HasKey("name"));
  EXPECT_TRUE(preferences.File().empty());
  EXPECT_TRUE(preferences.Save());
}

TEST(Preferences, SurviveARestartInTheOrderTheyWereSet) {
  TempDir dir;
  const std::string name = "Zoë \"the\" first\n";
  const float infinity = std::numeric_limits<float>::infinity();
  {
    // Nothing here calls Save or steps a frame; the engine's end at the close of this block is
    // what writes the file.
    Engine engine(On(dir));
    Preferences& preferences = engine.Static<Preferences>();
    preferences.SetString("name", name);
    preferences.SetInt("lowest", INT32_MIN);
    preferences.SetInt("highest", INT32_MAX);
    preferences.SetFloat("volume", 0.1f);
    // JSON has no number for infinity, so this value tests that the file format can still carry
    // it.
    preferences.SetFloat("far", -infinity);
    preferences.SetString("empty", "");
    preferences.SetInt("gone", 1);
    preferences.DeleteKey("gone");
  }
  Engine engine(On(dir));
  Preferences& preferences = engine.Static<Preferences>();
  EXPECT_EQ(preferences.GetString("name"), name);
  EXPECT_EQ(preferences.GetInt("lowest"), INT32_MIN);
  EXPECT_EQ(preferences.GetInt("highest"), INT32_MAX);
  EXPECT_EQ(preferences.GetFloat("volume"), 0.1f);
  EXPECT_EQ(preferences.GetFloat("far"), -infinity);
  EXPECT_TRUE(preferences.HasKey("empty"));
  EXPECT_FALSE(preferences.HasKey("gone"));

  const JSONPtr file = ReadJSON(dir / "preferences.json");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Keys(),
            (std::vector<std::string>{"name", "lowest", "highest", "volume", "far", "empty"}));
  // Compares the stored text: the float is written as the short 0.1 rather than with the extra
  // digits of its double value.
  EXPECT_EQ((*file)["volume"]["float"].Value(), "0.1");
}

TEST(Preferences, WriteThemselvesOneSecondAfterTheFirstUnsavedChange) {
  TempDir dir;
  Engine engine(On(dir));
  Preferences& preferences = engine.Static<Preferences>();
  preferences.SetInt("level", 3);
  engine.StepFrames(30);
  EXPECT_EQ(ReadJSON(dir / "preferences.json"), nullptr);
  preferences.SetInt("level", 4);  // does not restart the wait
  // 66 frames have now passed since the first change but just 36 since the second. Had the second
  // change restarted the wait, the file would not exist yet.
  engine.StepFrames(36);
  const JSONPtr file = ReadJSON(dir / "preferences.json");
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)["level"]["int"].AsInt(), 4);
}

TEST(Preferences, AnUnreadableFileIsSetAsideAndReported) {
  // In the last text the level entry is valid and the sound entry is not. The whole file is still
  // refused, so level is expected to be absent in that case too.
  const char* contents[] = {
      "{\"level\": {\"int\": 3}",     // cut short
      "[1, 2]",                       // not an object
      "{\"level\": 3}",               // untagged
      "{\"level\": {\"int\": 2.5}}",  // not an integer
      "{\"level\": {\"int\": 3}, \"sound\": {\"bool\": true}}",
  };
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    // A new folder for each text keeps the cases apart, so the set-aside name ends in 1 each time.
    TempDir dir;
    WriteFileAtomically(dir / "preferences.json", content);
    Engine engine(On(dir));
    // Must be listening before Static creates the Preferences, because the warning is logged while
    // the file is loaded.
    Warnings warnings(engine);
    Preferences& preferences = engine.Static<Preferences>();

    EXPECT_FALSE(preferences.HasKey("level"));
    const auto aside = dir / "preferences.json.unreadable-1";
    EXPECT_EQ(ReadFile(aside), content);
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find(aside.string()), std::string::npos) << warnings.lines[0];

    preferences.SetInt("level", 1);
    EXPECT_TRUE(preferences.Save());
    EXPECT_EQ((*ReadJSON(dir / "preferences.json"))["level"]["int"].AsInt(), 1);
    // Saving new values writes a new preferences file and leaves the set-aside copy as it was.
    EXPECT_EQ(ReadFile(aside), content);
  }
}

// A folder standing where the file goes makes every write fail, for root too.
TEST(Preferences, AFailedWriteWarnsOnceKeepsTheValuesAndIsRetriedAfterTheNextChange) {
  TempDir dir;
  const auto file = dir / "preferences.json";
  Engine engine(On(dir));
  Warnings warnings(engine);
  Preferences& preferences = engine.Static<Preferences>();
  // Created after the Preferences, so loading finds no file and the first failure comes from a
  // write.
  std::filesystem::create_directory(file);

  preferences.SetInt("a", 1);
  engine.StepFrames(70);
  ASSERT_EQ(warnings.lines.size(), 1u);
  EXPECT_NE(warnings.lines[0].find("cannot write " + file.string()), std::string::npos)
      << warnings.lines[0];
  engine.StepFrames(70);
  preferences.SetInt("b", 2);
  engine.StepFrames(70);
  // The change to b led to another failed write, but a run of failures is reported once.
  EXPECT_EQ(warnings.lines.size(), 1u);
  EXPECT_EQ(preferences.GetInt("a"), 1);

  std::filesystem::remove(file);
  engine.StepFrames(70);
  // Clearing the obstacle is not enough: after a failure the next attempt waits for a new change,
  // here the one to c.
  EXPECT_FALSE(std::filesystem::exists(file)) << "retried with no new change";
  preferences.SetInt("c", 3);
  engine.StepFrames(70);
  const JSONPtr written = ReadJSON(file);
  ASSERT_TRUE(written);
  // The write caused by c also carries a and b, whose own writes had failed.
  EXPECT_EQ(written->Keys(), (std::vector<std::string>{"a", "b", "c"}));

  // Once a write has succeeded, the next failure is reported again.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  preferences.SetInt("d", 4);
  engine.StepFrames(70);
  EXPECT_EQ(warnings.lines.size(), 2u);
}

}  // namespace
}  // namespace cf
