// Runs the playtest bot as CI does.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "playtest_run.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

using Outcome = test::PlaytestRun;

// Each test starts the bot as a separate process and judges it by its exit code, its report lines
// and its log. A won city gives code 0, a city not won gives 1, and refused flags give 2. Runs
// that must agree share a --seed. Progress passes from one run to the next through a shared
// --data-dir, so the order of the runs in the win test matters.
Outcome Playtest(const std::string& arguments) { return test::RunPlaytest(arguments); }

TEST(Playtest, AnswersItsFlagsAndRefusesABadOneInOneLine) {
  const Outcome help = Playtest("--help");
  EXPECT_EQ(help.code, 0);
  std::string text;
  for (const std::string& line : help.lines) text += line + "\n";
  for (const char* flag : {"--levels", "--seed", "--data-dir", "--settings", "--idle", "--no-shop",
                           "--staff", "--max-seconds", "--shots", "--screen"})
    EXPECT_NE(text.find(flag), std::string::npos) << flag;

  // The shell splits each entry at its spaces, so "--levels 0" arrives as a flag and its value.
  // The screen sizes cover a zero width, a missing height and a third number.
  for (const char* bad : {"--bogus", "--levels 0", "--max-seconds -3", "--seed x", "--screen 0x960",
                          "--screen 540", "--screen 540x960x2"}) {
    const Outcome run = Playtest(bad);
    EXPECT_EQ(run.code, 2) << bad;
    EXPECT_TRUE(run.lines.empty()) << bad;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(run.log.rfind("cinderfall-playtest: ", 0), 0u) << run.log;
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), 1) << run.log;
  }
}

TEST(Playtest, PrintsOneLineOfJSONForEachCityWithEveryKeyInOrder) {
  const Outcome run = Playtest("--idle --max-seconds 2 --seed 3");
  ASSERT_EQ(run.lines.size(), 1u) << run.log;
  const JSONPtr line = JSONNode::Parse(run.lines[0]);
  ASSERT_TRUE(line->IsObject()) << run.lines[0];
  // Comparing whole vectors checks the order of the keys as well as their names, so a new, renamed
  // or moved key fails here.
  EXPECT_EQ(line->Keys(),
            (std::vector<std::string>{"level", "city", "biome", "won", "seconds", "progress",
                                      "coins", "boosts", "errors", "warnings"}));
  EXPECT_TRUE((*line)["won"].IsBoolean());
  EXPECT_FALSE((*line)["won"].AsBool()) << "an idle bot wins nothing";
  EXPECT_EQ(run.code, 1) << "a city not won is a failed playtest";
  EXPECT_EQ(run.log.find("cannot load scene"), std::string::npos) << "the first city loads";
}

TEST(Playtest, PrintsTheSameLinesFromOneSeedWithOrWithoutPictures) {
  // Long enough for the bot to lead the lava to its first target.
  const Outcome first = Playtest("--max-seconds 30 --seed 11");
  const Outcome second = Playtest("--max-seconds 30 --seed 11");
  ASSERT_FALSE(first.lines.empty()) << first.log;
  // The whole text of the reports is compared, seconds and coins included. The exit code is left
  // out because winning within 30 seconds is not what this test asks.
  EXPECT_EQ(first.lines, second.lines);

  test::TempDir shots;
  const Outcome drawn = Playtest("--max-seconds 30 --seed 11 --shots " + shots.Path().string());
  EXPECT_EQ(drawn.lines, first.lines);
  for (const char* picture : {"city1_home.png", "city1_play_010s.png"}) {
    std::ifstream file(shots / picture, std::ios::binary);
    // The buffer starts as eight zero bytes, so a picture that is missing or too short cannot
    // match the signature.
    std::string signature(8, '\0');
    file.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << picture;
  }
}

/// The first city is played to its win through the pointer alone, and the saved level moves on:
/// a second run on the same data folder starts at the next level. Left alone for as long, the
/// lava does not win it.
TEST(Playtest, WinsTheFirstCityAndARestartFindsTheNextLevel) {
  // The winning run and the idle run share this limit, so the idle one gets as much time as the
  // bot had.
  constexpr double kLimit = 90;
  test::TempDir data;
  const std::string folder = " --data-dir " + data.Path().string();
  const Outcome played = Playtest(fmt::format("--max-seconds {} --seed 1", kLimit) + folder);
  ASSERT_EQ(played.lines.size(), 1u) << played.log;
  const JSONPtr line = JSONNode::Parse(played.lines[0]);
  EXPECT_TRUE((*line)["won"].AsBool()) << played.lines[0];
  EXPECT_EQ((*line)["level"].AsInt(), 0);
  EXPECT_EQ((*line)["city"].AsString(), "Emberton");
  EXPECT_LT((*line)["seconds"].AsDouble(), kLimit);
  EXPECT_GT((*line)["progress"].AsDouble(), 0);
  EXPECT_GT((*line)["coins"].AsInt(), 0) << "burned buildings pay";
  EXPECT_EQ((*line)["errors"].AsInt(), 0) << played.log;
  EXPECT_EQ(played.code, 0) << played.log;

  // The same folder carries the saved level over: the first run reported level 0, so this one has
  // to report 1. One idle second is enough, as only the starting level is read.
  const Outcome restarted = Playtest("--idle --max-seconds 1" + folder);
  ASSERT_EQ(restarted.lines.size(), 1u) << restarted.log;
  EXPECT_EQ((*JSONNode::Parse(restarted.lines[0]))["level"].AsInt(), 1) << restarted.lines[0];

  // This run is not given the folder used above, where the saved level has already moved on.
  const Outcome idle = Playtest(fmt::format("--idle --max-seconds {} --seed 1", kLimit));
  ASSERT_EQ(idle.lines.size(), 1u) << idle.log;
  EXPECT_FALSE((*JSONNode::Parse(idle.lines[0]))["won"].AsBool()) << idle.lines[0];
  EXPECT_EQ(idle.code, 1);
}

}  // namespace
}  // namespace cf
