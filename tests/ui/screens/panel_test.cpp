/*
 * Drives two panels through the states of a GameManager and checks when each one shows, when its
 * events are raised and when its button moves the state on. The fixture loads the scene text,
 * finds the manager and both panels, and writes the animated panel's events into one log string.
 * The tests then set states directly or invoke a button's click event, and step the engine so that
 * outros and delays have time to run.
 */
#include "ui/screens/panel.h"

#include <gtest/gtest.h>

#include "screens_fixture.h"
#include "ui/widgets/panel_animator.h"

namespace cf {
namespace {

using STATE = GameManager::GAME_STATE;

// Two panels shown from START_GAME to PLAYING: one animated by the panels' controller, one plain
// whose button waits half a second.
constexpr const char* kPanels = R"({"objects": [
  {"name": "Game", "components": [{"type": "Framework.GameManager"}]},
  {"name": "Routines", "components": [{"type": "Framework.Utils.CoroutineHelper"}]},
  {"name": "Canvas", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Canvas"}],
   "children": [
    {"name": "Animated", "components": [
      {"type": "Engine.RectTransform"},
      {"type": "Engine.Animator", "controller": "animations/ui/panel", "updateMode": "UnscaledTime"},
      {"type": "UI.PanelAnimator"}, {"type": "Engine.Button"},
      {"type": "UI.Panel", "actionButton": "Canvas/Animated", "lookupState": "START_GAME"}]},
    {"name": "Plain", "components": [
      {"type": "Engine.RectTransform"}, {"type": "Engine.Button"},
      {"type": "UI.Panel", "actionButton": "Canvas/Plain", "lookupState": "START_GAME",
       "nextState": "PLAYING", "nextStateDelay": 0.5}]}]}]})";

class PanelTest : public test::ScreensGame {
 protected:
  PanelTest() {
    Open(kPanels);
    game = Find<GameManager>("Game");
    animated = Find<Panel>("Animated");
    plain = Find<Panel>("Plain");
    // Handlers are added after the first frame that Open steps, so the log holds only what a test
    // itself causes.
    animated->introEvent.Add(this, [this](Panel&) { log += "intro "; });
    animated->outroEvent.Add(this, [this](Panel& panel) {
      log += panel.Owner().IsActiveSelf() ? "outro(active) " : "outro ";
    });
  }
  // Invokes the click event itself, with no pointer involved, so a press can reach a panel in
  // whatever state the test has set.
  void Press(Panel& panel) { panel.actionButton->OnClick().Invoke(); }

  Ref<GameManager> game;
  Ref<Panel> animated, plain;
  std::string log;
};

TEST_F(PanelTest, ShowsInItsStateAndHidesInTheNextOnly) {
  EXPECT_FALSE(animated->Owner().IsActiveSelf()) << "its animator starts Hidden";
  EXPECT_FALSE(animated->Displayed());

  game->SetState(STATE::START_GAME);
  EXPECT_TRUE(animated->Owner().IsActiveSelf());
  EXPECT_TRUE(animated->Displayed() && plain->Displayed());
  StepSeconds(1);
  game->SetState(STATE::GAME_OVER);
  StepSeconds(1);
  EXPECT_TRUE(animated->Displayed() && animated->Owner().IsActiveSelf())
      << "a third state hides nothing";

  // The scene text gives the animated panel no nextState, yet PLAYING hides it and its button
  // leads there, so the field's default matters here.
  game->SetState(STATE::PLAYING);
  // Displayed() turns false at once, while the object stays on until the outro has run; hence the
  // second stepped before the next check.
  EXPECT_FALSE(animated->Displayed() || plain->Displayed());
  StepSeconds(1);
  EXPECT_FALSE(animated->Owner().IsActiveSelf()) << "switched off once the outro has played";
  EXPECT_EQ(game->State(), STATE::PLAYING);
  EXPECT_EQ(log, "intro outro(active) ");
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(PanelTest, ButtonMovesTheStateOnOnceTheOutroHasPlayed) {
  game->SetState(STATE::START_GAME);
  StepSeconds(1);
  Press(*animated);
  EXPECT_EQ(game->State(), STATE::START_GAME) << "not before the outro";
  EXPECT_FALSE(animated->Displayed());
  int frames = 0;
  // The limit of 120 frames makes a state that never moves a failed expectation instead of an
  // endless loop.
  while (game->State() == STATE::START_GAME && frames < 120) {
    engine->StepFrames(1);
    ++frames;
  }
  EXPECT_EQ(game->State(), STATE::PLAYING);
  EXPECT_GT(frames, 6) << "the outro plays first";
  EXPECT_LT(frames, 60);
  EXPECT_FALSE(plain->Displayed()) << "the other panel followed the state";
}

TEST_F(PanelTest, PlainPanelMovesTheStateAfterItsDelayAndOnlyFromItsState) {
  const struct {
    float delay;
    float pressedAgo;
    STATE expected;
  } cases[] = {
      {0, 0, STATE::PLAYING}, {0.5f, 0.4f, STATE::START_GAME}, {0.5f, 0.6f, STATE::PLAYING}};
  for (auto [delay, pressedAgo, expected] : cases) {
    // Passing through INTRO makes START_GAME a real change again, since the case before ended in
    // PLAYING.
    game->SetState(STATE::INTRO);
    game->SetState(STATE::START_GAME);
    plain->nextStateDelay = delay;
    Press(*plain);
    StepSeconds(pressedAgo);
    EXPECT_EQ(game->State(), expected) << delay << " " << pressedAgo;
    // Lets a press that is still waiting run out. In the second case 0.4 of 0.5 seconds have
    // passed, and the rest must not spill into the third.
    StepSeconds(1);
  }

  // The state moved elsewhere before the delayed press came through: it stays there.
  game->SetState(STATE::INTRO);
  game->SetState(STATE::START_GAME);
  // The delay is still 0.5 here, left by the last case, so the state can change while the press
  // waits.
  Press(*plain);
  game->SetState(STATE::GAME_OVER);
  StepSeconds(1);
  EXPECT_EQ(game->State(), STATE::GAME_OVER);
  Press(*animated);
  StepSeconds(1);
  EXPECT_EQ(game->State(), STATE::GAME_OVER);
  EXPECT_TRUE(animated->Displayed()) << "a press outside its state plays no outro";
}

}  // namespace
}  // namespace cf
