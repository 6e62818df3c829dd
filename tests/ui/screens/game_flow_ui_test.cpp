/*
 * Runs the flow graph from Home through play to the results and back, and checks at each stop that
 * the screen entered takes touches and the one left does not. The state's number has to reach the
 * animator as its `Screen` integer. Triggers and flags are set first and take effect in the frame
 * stepped after them, so the checks follow that frame.
 */
#include "ui/screens/game_flow_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "screens_fixture.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"

namespace cf {
namespace {

// The game's flow graph over three bare screens under the screens' animator.
constexpr const char* kScreens = R"({"objects": [
  {"name": "Flow", "components": [{"type": "Drune.GameFlow", "graph": "flow/game_flow", "states": [
    {"state": 1}, {"state": 2}, {"state": 3}]}]},
  {"name": "Canvas", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Canvas"}],
   "children": [
    {"name": "Screens", "components": [
      {"type": "Engine.RectTransform"},
      {"type": "Engine.Animator", "controller": "animations/ui/screens"},
      {"type": "UI.GameFlowUI", "gameOverState": 3, "uiAnimator": "Canvas/Screens"}],
     "children": [
      {"name": "Home", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.CanvasGroup"}]},
      {"name": "InGame", "components": [{"type": "Engine.RectTransform"},
                                        {"type": "Engine.CanvasGroup", "blocksRaycasts": false}]},
      {"name": "GameOver", "components": [{"type": "Engine.RectTransform"},
                                          {"type": "Engine.CanvasGroup", "blocksRaycasts": false}]}]}]}]})";

class GameFlowUITest : public test::ScreensGame {
 protected:
  bool Blocks(const std::string& screen) { return Find<CanvasGroup>(screen)->BlocksRaycasts(); }
  int State() { return GameFlow::Instance()->CurrentState()->id; }
};

TEST_F(GameFlowUITest, TheCurrentStatesScreenTakesTouchesAndTheAnimatorFollows) {
  Open(kScreens);
  Ref<Animator> animator = Find<Animator>("Screens");
  // Taken after `Open`, because the flow is a component of the scene's `Flow` object.
  GameFlow& flow = *GameFlow::Instance();

  flow.SetTrigger(GameFlowParameters::OnContinue);
  engine->StepFrames(1);
  ASSERT_EQ(State(), GameStates::InGame);
  EXPECT_FALSE(Blocks("Home"));
  EXPECT_TRUE(Blocks("InGame"));
  EXPECT_EQ(animator->GetInteger("Screen"), 2);

  // The flag is set before the trigger, so it is in place when the flow leaves play. The animator
  // receives it under the same name, as the last check of this step shows.
  flow.SetBool(GameFlowParameters::HasWon, true);
  flow.SetTrigger(GameFlowParameters::OnContinue);
  engine->StepFrames(1);
  ASSERT_EQ(State(), GameStates::GameOver);
  EXPECT_FALSE(Blocks("InGame"));
  EXPECT_TRUE(Blocks("GameOver"));
  EXPECT_FALSE(Blocks("Home"));
  EXPECT_EQ(animator->GetInteger("Screen"), 3);
  EXPECT_TRUE(animator->GetBool("HasWon"));

  // The test leaves `HasWon` set; the way from the results to Home needs just the trigger.
  flow.SetTrigger(GameFlowParameters::OnContinue);
  engine->StepFrames(1);
  EXPECT_TRUE(Blocks("Home"));
  EXPECT_FALSE(Blocks("GameOver"));
  EXPECT_EQ(animator->GetInteger("Screen"), 1);
}

}  // namespace
}  // namespace cf
