/*
 * Clicks the two button components that steer the game flow, one forcing a state and one setting a
 * parameter. The fixture starts a GameFlow at Home on the graph from the assets folder and gathers
 * log entries above or below Info in `problems`. The buttons are never handed the flow, so it has
 * to be running before a click.
 */
#include "startup/flow_buttons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"
#include "startup/register_types.h"

namespace cf {
namespace {

/// The game's own flow graph, entered at Home.
struct FlowButtons : ::testing::Test {
  // getenv gives null when CF_ASSETS is not set; the relative folder "assets" is used then.
  Engine engine{{.assetsFolder = std::getenv("CF_ASSETS") ? std::getenv("CF_ASSETS") : "assets",
                 .echoLog = false}};
  // Members are initialised in the order they are declared, so the engine must stay above the
  // world taken from it.
  World& world = World::Of(engine);
  Ref<GameFlow> flow;
  std::vector<std::string> problems;

  FlowButtons() {
    startup::RegisterTypes(engine.Types());
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level != LogLevel::Info) problems.push_back(entry.message);
    });
    Ref<SceneObject> object = world.CreateObject("Flow");
    // The object stays inactive until graph, entry state and state data are set, so the flow does
    // not start half configured. The frame step then brings it into Home.
    object->SetActive(false);
    flow = object->AddComponent<GameFlow>();
    flow->SetGraph(engine.Static<Assets>().Load<GameFlowGraph>("flow/game_flow"));
    flow->SetEntryState(GameStates::Home);
    for (int state : {GameStates::Home, GameStates::InGame, GameStates::GameOver})
      flow->StateData().emplace_back(state);
    object->SetActive(true);
    engine.StepFrames(1);
  }
  template <class T>
  Ref<T> Button() {
    return world.CreateObject("Button")->AddComponent<T>();
  }
  int State() { return flow->CurrentState()->id; }
};

TEST_F(FlowButtons, AStateButtonMovesAlongATransitionOfTheCurrentStateAndOnlyThere) {
  Ref<SetGameStateButton> toGameOver = Button<SetGameStateButton>();
  toGameOver->gameStateId = GameStates::GameOver;
  toGameOver->Click();  // Home leads to InGame only
  EXPECT_EQ(State(), GameStates::Home);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "[GameFlow] SetState failed, no transition found from states Home to GameOver");

  Ref<SetGameStateButton> play = Button<SetGameStateButton>();
  play->gameStateId = GameStates::InGame;
  play->Click();  // at once, without waiting for the end of the frame
  EXPECT_EQ(State(), GameStates::InGame);
  // The same button works now, because InGame has a transition to GameOver. No parameter was set
  // in this test, so the transition's conditions play no part.
  toGameOver->Click();
  EXPECT_EQ(State(), GameStates::GameOver);
  EXPECT_EQ(problems.size(), 1u);
}

TEST_F(FlowButtons, AParameterButtonSetsItsParameterOfItsTypeAndRefusesAnUnknownType) {
  Ref<SetGameFlowParameter> won = Button<SetGameFlowParameter>();
  won->parameterId = GameFlowParameters::HasWon;
  // The type decides which value field counts, here boolValue.
  won->parameterType = GameFlowParameterType::Bool;
  won->boolValue = true;
  won->Click();
  EXPECT_TRUE(flow->GetBool(GameFlowParameters::HasWon));

  Ref<SetGameFlowParameter> odd = Button<SetGameFlowParameter>();
  // The cast gives a type that is not supported; the click logs its raw number instead of
  // throwing.
  odd->parameterType = static_cast<GameFlowParameterType>(7);
  odd->Click();
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "[SetGameFlowParameter] GameFlowParameterType 7 is not supported!"}));
}

}  // namespace
}  // namespace cf
