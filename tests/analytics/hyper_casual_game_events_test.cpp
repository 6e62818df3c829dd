/*
 * Plays short games and checks the events that starting and ending them send, with the attempt and
 * retry counts kept between runs. Take returns the names of the events so far and sets the events
 * aside; Parameters and Value index into that last batch, so Take has to come before them.
 */
#include "analytics/hyper_casual_game_events.h"

#include <gtest/gtest.h>

#include "game_events_fixture.h"
#include "persistence/data_cache.h"

namespace cf::test {
namespace {

TEST_F(GameEvents, CountsAttemptsAtNewLevelsAndRetriesOfClearedOnes) {
  // The caller's "attempt" of 99 loses to the computed 1, while "biome" is a new key and passes
  // through.
  HyperCasualGameEvents::StartGame("classic", 1, {{"biome", 2}, {"attempt", 99}});
  ASSERT_EQ(Take(), (std::vector<std::string>{"start game"}));
  EXPECT_EQ(*Parameters(0).Find("skin name"), AnalyticsValue("NONE"));
  EXPECT_EQ(*Parameters(0).Find("attempt"), AnalyticsValue(1));
  EXPECT_EQ(*Parameters(0).Find("retry"), AnalyticsValue(0));
  EXPECT_EQ(*Parameters(0).Find("biome"), AnalyticsValue(2));  // custom, not overriding

  HyperCasualGameEvents::EndGameSuccess(30);
  EXPECT_EQ(Take(), (std::vector<std::string>{"end game", "game score", "game attempt",
                                              "game reached", "game time"}));
  EXPECT_EQ(*Parameters(0).Find("status"), AnalyticsValue("COMPLETE"));
  EXPECT_EQ(Value(2), 1);
  // Only what the centre adds: the count, the id and the game's context.
  std::vector<std::string> keys;
  for (const auto& [key, value] : Parameters(2)) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"occurence", "mode", "level", "id"}));
  EXPECT_EQ(recorder->properties.back(), "game reached=1");

  HyperCasualGameEvents::StartGame("classic", 1);
  Take();
  // Level 1 was cleared above, so playing it again counts as retry 1 and its attempts read 0.
  EXPECT_EQ(*Parameters(0).Find("retry"), AnalyticsValue(1));
  EXPECT_EQ(*Parameters(0).Find("attempt"), AnalyticsValue(0));
  HyperCasualGameEvents::EndGameFailed("lava", 50);
  // A failed replay sends "game retry" in place of "game attempt", and no "game reached".
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"end game", "game score", "game retry", "game time"}));
  EXPECT_EQ(*Parameters(0).Find("death item"), AnalyticsValue("lava"));

  // The counts survive a restart: level 2 is a new level, and failing it keeps counting.
  Restart();
  HyperCasualGameEvents::StartGame("classic", 2);
  HyperCasualGameEvents::EndGameFailed(std::nullopt, 10);
  HyperCasualGameEvents::StartGame("classic", 2);
  EXPECT_EQ(Take(), (std::vector<std::string>{"start game", "end game", "game score",
                                              "game attempt", "game time", "start game"}));
  EXPECT_EQ(Value(3), 1);
  // Index 5 is the second start: the failure left level 2 uncleared, so its attempts go from 1 to
  // 2.
  EXPECT_EQ(*Parameters(5).Find("attempt"), AnalyticsValue(2));
}

TEST_F(GameEvents, AGameThatNeverStartedCannotEnd) {
  // The exception comes before anything is sent, as the empty batch shows.
  EXPECT_THROW(HyperCasualGameEvents::EndGameSuccess(1), std::logic_error);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace cf::test
