// The whole road of a city, with a tap on the results where their screen's button will be.

#include "game/levels/tap_to_continue.h"

#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "game/destruction/map_manager.h"
#include "game/levels/level_fixture.h"
#include "game/levels/volcano_profile_manager.h"
#include "game/volcano/volcano.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"

namespace cf::game {
namespace {

// Plays one city from Home through play and its win to the next city, using taps and a flow
// trigger as input. Open builds the scenes and finds the manager that the helpers work on, so it
// has to come first, and again after a restart. The flow state tells which taps count: those at
// Home and in play change nothing, while the one at GameOver saves the next level and returns to
// Home.
class TapThrough : public test::LevelGame {
 protected:
  void Open() {
    AddBiome("biomes/plain", 2);
    AddCity("cities/town", "town");
    scenes["main"] = ResidentText(R"({"type": "Game.TapToContinue"})");
    scenes["town"] = "{\"objects\": [" + VolcanoText() + ", " + MapText(3, 1) + "]}";
    TheWorld().LoadScene("main");
    levels = TheWorld().FindObjectOfType<LevelManager>();
  }
  int State() { return GameFlow::Instance()->CurrentState()->id; }
  // Press and release are queued in separate frames, so the game sees the finger down for one
  // frame before it is lifted.
  void Tap() {
    Input::Of(*engine).QueueDown({100, 100});
    engine->StepFrames(1);
    Input::Of(*engine).QueueUp({100, 100});
    engine->StepFrames(1);
  }
  void BurnEveryTarget() { BurnTo(*levels->CurrentMapManager(), 1, 1); }
  Ref<LevelManager> levels;
};

TEST_F(TapThrough, StartsWinsAndMovesOnToTheNextCityWhichARestartFinds) {
  Open();
  engine->StepFrames(2);
  Tap();
  EXPECT_EQ(State(), GameStates::Home) << "Home is left by its own button";
  GameFlow::Instance()->SetTrigger(GameFlowParameters::OnContinue);
  engine->StepFrames(1);
  ASSERT_EQ(State(), GameStates::InGame);
  EXPECT_EQ(levels->CurrentVolcano()->State(), game::Volcano::VOLCANO_STATE::SMOKE);

  Tap();
  EXPECT_EQ(State(), GameStates::InGame) << "taps in play are the lava's";
  BurnEveryTarget();
  // The win does not end play in the same frame; the flow is given three seconds to reach
  // GameOver.
  StepSeconds(3);
  ASSERT_EQ(State(), GameStates::GameOver);

  Tap();
  EXPECT_EQ(State(), GameStates::Home);
  EXPECT_EQ(TheWorld().FindObjectOfType<VolcanoProfileManager>()->Level(), 1);
  engine->StepFrames(3);
  // The biome has 2 levels, so level 1 is its second, at place 1.
  EXPECT_EQ(levels->CurrentBiome()->currentLevel, 1);
  ASSERT_TRUE(levels->CurrentMapManager()) << "the next city has loaded";
  EXPECT_TRUE(problems.empty()) << problems.front();

  Restart();
  Open();
  EXPECT_EQ(TheWorld().FindObjectOfType<VolcanoProfileManager>()->Level(), 1);
}

}  // namespace
}  // namespace cf::game
