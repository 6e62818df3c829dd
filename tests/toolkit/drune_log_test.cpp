/*
 * Checks which log lines get through, depending on switches read from a JSON file in the assets
 * folder. A test writes that file first and then logs, and a listener gathers what reaches the
 * engine's logger. Plain messages obey the switch of their source, or the common switch for free
 * tags; warnings and errors ignore both. The switches object that DruneLog hands out is the one it
 * consults itself, so tests also change it in memory. The last test reads the assets folder named
 * by the environment instead of a temporary one.
 */
#include "toolkit/drune_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "support/temp_dir.h"
#include "toolkit/console_tag_enabler_object.h"
#include "toolkit/register_types.h"

namespace cf {
namespace {

using Source = DruneLog::LogSource;

// Comparison and output operators let the test library match whole lists of lines and print them
// when they differ.
struct Line {
  LogLevel level;
  std::string text;
  friend bool operator==(const Line&, const Line&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << static_cast<int>(line.level) << " " << line.text;
  }
};

struct DruneLogTest : ::testing::Test {
  test::TempDir dir;
  std::vector<Line> lines;
  // Declared after `dir`, which it reads while it is built.
  Engine engine{{.assetsFolder = dir / "assets", .echoLog = false}};

  DruneLogTest() {
    assets::RegisterTypes(engine.Types());
    toolkit::RegisterTypes(engine.Types());
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      lines.push_back({entry.level, entry.message});
    });
  }

  // Must run before the first log call or the first request for the switches in a test, as they
  // are read then. `fields` is raw JSON, and the comma is written only when there is some, since a
  // trailing one would break the file.
  void WriteSwitches(const std::string& fields) {
    const auto file = dir / "assets/resources/Console/ConsoleTagEnablerObject.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"type": "Drune.Logging.ConsoleTagEnablerObject")"
                        << (fields.empty() ? "" : ", ") << fields << "}";
  }

  /// The lines that `log` writes.
  std::vector<Line> Logged(const std::function<void()>& log) {
    // Drops what earlier calls wrote, so the result holds the lines of this call alone.
    lines.clear();
    log();
    return lines;
  }
};

TEST_F(DruneLogTest, PlainMessagesPassOnlyWhileTheirSourceIsSwitchedOn) {
  WriteSwitches(R"("tagsEnabled": [{"source": "Analytics", "enabled": true},
                                   {"source": "Web", "enabled": false}])");
  // The tag is written in lower case, and the values after it are joined by single spaces.
  EXPECT_EQ(Logged([] { DruneLog::Log(Source::Analytics, "x", 1, "y"); }),
            (std::vector<Line>{{LogLevel::Info, "[analytics]: x 1 y"}}));
  // The cast gives the second null the type of a C string, so that both kinds of null are covered.
  EXPECT_EQ(Logged([] { DruneLog::Log(Source::Analytics, 2.5, nullptr, (const char*)nullptr); }),
            (std::vector<Line>{{LogLevel::Info, "[analytics]: 2.5 null null"}}));
  EXPECT_TRUE(Logged([] { DruneLog::Log(Source::Web, "off"); }).empty());
  // A source that the list leaves out counts as switched off.
  EXPECT_TRUE(Logged([] { DruneLog::Log(Source::Shop, "unlisted"); }).empty());
}

TEST_F(DruneLogTest, WarningsAndErrorsPassWhateverTheSwitchesSay) {
  WriteSwitches(R"("tagsEnabled": [], "customTagsEnabled": false)");
  // With two arguments the first text is the tag; with one it is the message, which then goes
  // under "drune". An exception is logged by the text of its `what()`.
  const struct {
    std::function<void()> log;
    Line line;
  } cases[] = {
      {[] { DruneLog::LogWarning(Source::Web, "w"); }, {LogLevel::Warning, "[web]: w"}},
      {[] { DruneLog::LogError(Source::Shop, "e", 3); }, {LogLevel::Error, "[shop]: e 3"}},
      {[] { DruneLog::LogWarning("free", "w"); }, {LogLevel::Warning, "[free]: w"}},
      {[] { DruneLog::LogError("free", "e"); }, {LogLevel::Error, "[free]: e"}},
      {[] { DruneLog::LogWarning("t"); }, {LogLevel::Warning, "[drune]: t"}},
      {[] { DruneLog::LogError("t"); }, {LogLevel::Error, "[drune]: t"}},
      {[] { DruneLog::LogError(std::runtime_error("bad")); }, {LogLevel::Error, "[drune]: bad"}},
  };
  for (const auto& [log, line] : cases) EXPECT_EQ(Logged(log), std::vector<Line>{line});
}

TEST_F(DruneLogTest, FreeTagsFollowTheirOwnSwitchAndAnEmptyTagMeansDrune) {
  WriteSwitches(R"("tagsEnabled": [{"source": "Drune", "enabled": true}])");
  // The file says nothing about free tags, and without a word they are on.
  EXPECT_EQ(Logged([] { DruneLog::Log("free", "m"); }),
            (std::vector<Line>{{LogLevel::Info, "[free]: m"}}));
  // An empty or null tag is no free tag: it falls under the source Drune and needs that switch.
  EXPECT_EQ(Logged([] { DruneLog::Log("", "m"); }),
            (std::vector<Line>{{LogLevel::Info, "[drune]: m"}}));
  EXPECT_EQ(Logged([] { DruneLog::Log((const char*)nullptr, "m"); }),
            (std::vector<Line>{{LogLevel::Info, "[drune]: m"}}));
  EXPECT_EQ(Logged([] { DruneLog::Log("bare"); }),
            (std::vector<Line>{{LogLevel::Info, "[drune]: bare"}}));

  Ref<ConsoleTagEnablerObject> switches = DruneLog::GetConsoleTagEnablerObject();
  // Both switches are turned off because the two calls below depend on different ones: "free" on
  // the first, the empty tag on the second.
  switches->customTagsEnabled = false;
  switches->EnableTag(Source::Drune, false);
  EXPECT_TRUE(Logged([] { DruneLog::Log("free", "m"); }).empty());
  EXPECT_TRUE(Logged([] { DruneLog::Log("", "m"); }).empty());
  // Reaches sources that the list did not hold, such as Ads, which the file never names.
  switches->SetAllTags(true);
  EXPECT_EQ(Logged([] { DruneLog::Log(Source::Ads, "on"); }),
            (std::vector<Line>{{LogLevel::Info, "[ads]: on"}}));
}

TEST_F(DruneLogTest, WithoutTheSwitchesSourcesAreOffAndFreeTagsOn) {
  EXPECT_TRUE(Logged([] { DruneLog::Log(Source::Analytics, "x"); }).empty());
  // A bare message belongs to the source Drune, so it is dropped along with the other sources.
  EXPECT_TRUE(Logged([] { DruneLog::Log("x"); }).empty());
  EXPECT_EQ(Logged([] { DruneLog::Log("free", "m"); }),
            (std::vector<Line>{{LogLevel::Info, "[free]: m"}}));
  EXPECT_TRUE(DruneLog::GetConsoleTagEnablerObject()->Path().empty());  // made in memory
}

TEST_F(DruneLogTest, AnAbsentListIsRebuiltWithEverySourceOffAndFreeTagsOn) {
  WriteSwitches(R"("customTagsEnabled": false)");
  Ref<ConsoleTagEnablerObject> switches = DruneLog::GetConsoleTagEnablerObject();
  // An absent list is not an empty one, and fetching the switches leaves it absent. The first
  // plain message triggers the rebuild.
  ASSERT_FALSE(switches->tagsEnabled);
  // The rebuild also turns free tags on, over the false in the file, so this very message already
  // passes.
  EXPECT_EQ(Logged([] { DruneLog::Log("free", "m"); }).size(), 1u);
  ASSERT_TRUE(switches->tagsEnabled);
  ASSERT_EQ(switches->tagsEnabled->size(), 14u);
  // The records follow the numeric values of the sources, 0 to 13.
  for (int value = 0; value < 14; ++value) {
    EXPECT_EQ((*switches->tagsEnabled)[value].source, static_cast<Source>(value));
    EXPECT_FALSE((*switches->tagsEnabled)[value].enabled);
  }
}

TEST_F(DruneLogTest, ASourceListedTwiceAnswersWithItsFirstRecordButMapsToItsLast) {
  WriteSwitches(R"("tagsEnabled": [{"source": "Web", "enabled": true},
                                   {"source": "Web", "enabled": false}])");
  Ref<ConsoleTagEnablerObject> switches = DruneLog::GetConsoleTagEnablerObject();
  // The lookup stops at the first record, while a map filled in order keeps the last one written
  // for a key.
  EXPECT_TRUE(switches->IsTagEnabled(Source::Web));
  EXPECT_FALSE(switches->GetTags().at(Source::Web));
  switches->SetTag(Source::Web, false);  // changes the first record
  EXPECT_FALSE(switches->IsTagEnabled(Source::Web));
  // Setting a tag changes a record in place and adds none.
  EXPECT_EQ(switches->tagsEnabled->size(), 2u);
}

TEST(ShippedLogSwitches, ListEverySourceSwitchedOff) {
  // The variable must name the assets folder; the test fails when it is not set.
  const char* assets = std::getenv("CF_ASSETS");
  ASSERT_NE(assets, nullptr);
  Engine engine{{.assetsFolder = assets, .echoLog = false}};
  assets::RegisterTypes(engine.Types());
  toolkit::RegisterTypes(engine.Types());
  Ref<ConsoleTagEnablerObject> switches = DruneLog::GetConsoleTagEnablerObject();
  // Proves that the switches came from a file. The set made in memory also has every source off
  // and would pass the checks below.
  EXPECT_FALSE(switches->Path().empty());
  const std::map<Source, bool> tags = switches->GetTags();
  EXPECT_EQ(tags.size(), 14u);
  for (const auto& [source, enabled] : tags) EXPECT_FALSE(enabled) << DruneLog::TagOf(source);
}

}  // namespace
}  // namespace cf
