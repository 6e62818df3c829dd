/*
 * Tests GameFlow, a state machine that walks a graph of states joined by conditional transitions.
 * Flow builds such a graph by hand: states, parameters and transitions come first, then Start()
 * links the graph, hands it over as an asset and sets the component running. Setters only change
 * parameters, and the next frame step follows the transitions, whereas SetState moves at once. The
 * outcome is read from the current state, from `changes` and from `lines`. The closing test binds
 * handlers through scene text instead and uses the graph in the assets folder.
 */
#include "startup/gameflow.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "startup/flow_buttons.h"
#include "startup/flow_ids.h"
#include "startup/register_types.h"

namespace cf {
namespace {

using Mode = GameTransitionConditionMode;
using Type = GameFlowParameterType;

// The defaults suit bool and trigger parameters, whose conditions need no threshold.
GameTransitionCondition When(std::string parameter, Mode mode = Mode::If, float threshold = 0) {
  GameTransitionCondition condition;
  condition.parameter = std::move(parameter);
  condition.mode = mode;
  condition.threshold = threshold;
  return condition;
}

/// An engine with a flow graph to build and a flow to start over it.
struct Flow {
  // Declared before the engine and therefore destroyed after it, so the log listener still has a
  // place to write if a message comes while the engine shuts down.
  std::vector<std::pair<LogLevel, std::string>> lines;
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  // Owned here only until the graph becomes an asset. The pointer is null from then on, so the Add
  // methods must be called before that.
  std::unique_ptr<GameFlowGraph> graph = std::make_unique<GameFlowGraph>();
  Ref<GameFlow> flow;
  std::vector<std::string> changes;  ///< "previous>current" for each OnGameStateChanged.

  Flow() {
    startup::RegisterTypes(engine.Types());
    world.CreateScene("main");
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level != LogLevel::Info) lines.emplace_back(entry.level, entry.message);
    });
    GameFlowEvents::AddOnGameStateChanged(this, [this](const GameState& now, const GameState& was) {
      changes.push_back(was.name + ">" + now.name);
    });
  }

  void AddState(int id, std::string name) {
    graph->states.push_back({.id = id, .name = std::move(name)});
    // The first state added becomes the entry state, so the order of AddState calls matters.
    if (!graph->entry) graph->entry = id;
  }
  void AddTransition(int from, std::optional<int> to, std::vector<GameTransitionCondition> when,
                     std::string name = {}) {
    // Ids count up from 10000, and an unnamed transition is called after its id. The first one is
    // therefore t10000, the name that the expected log messages contain.
    const int id = 10000 + static_cast<int>(graph->transitions.size());
    graph->transitions.push_back({.id = id,
                                  .name = name.empty() ? fmt::format("t{}", id) : name,
                                  .to = to,
                                  .conditions = std::move(when)});
    // The id goes to the end of the state's own list, so the order of AddTransition calls is the
    // order in which transitions are tried. If `from` names no state, the transition is left
    // unattached.
    for (GameState& state : graph->states)
      if (state.id == from) state.transitions.push_back(id);
  }
  void AddParameter(std::string name, Type type) {
    graph->parameters.emplace_back(std::move(name), type);
  }
  /// The three states of the game, with HasWon, OnContinue and OnCancel.
  void GameStates() {
    // In front of :: the compiler's lookup passes over functions, so GameStates::Home means the id
    // and not this method of the same name.
    AddState(GameStates::Home, "Home");
    AddState(GameStates::InGame, "InGame");
    AddState(GameStates::GameOver, "GameOver");
    AddParameter("HasWon", Type::Bool);
    AddParameter("OnContinue", Type::Trigger);
    AddParameter("OnCancel", Type::Trigger);
  }
  /// Links the graph and makes the flow, with state data for every state.
  GameFlow& Start() {
    // Linking comes first, so a broken graph throws before it becomes an asset. The move then
    // empties `graph`, which is why a Flow can be started only once.
    graph->Link();
    Ref<GameFlowGraph> asset = engine.Static<Assets>().Add(std::move(graph));
    {
      // Graph and state data are filled in while the batch is open. The frame step after it is
      // what brings the flow into its entry state.
      World::Batch batch(world);
      flow = world.CreateObject("flow")->AddComponent<GameFlow>();
      flow->SetGraph(asset);
      for (const GameState& state : asset->states) flow->StateData().emplace_back(state.id);
    }
    engine.StepFrames(1);
    return *flow;
  }
  // Needs a flow to have been made, but copes with one that has not entered a state yet.
  std::string Current() { return flow->CurrentState() ? flow->CurrentState()->name : "(none)"; }
  bool Logged(LogLevel level, const std::string& text) {
    // Level and text must both match exactly; a message that merely contains the text does not
    // count.
    return std::find(lines.begin(), lines.end(), std::pair(level, text)) != lines.end();
  }
};

// Deriving from Flow lets a test use the builder's members directly. Table tests make their own
// Flow objects instead, one for each row.
struct FlowTest : ::testing::Test, Flow {};

TEST(FlowParameterId, IsTheCrcOfTheName) {
  EXPECT_EQ(FlowParameterId("HasWon"), GameFlowParameters::HasWon);
  EXPECT_EQ(FlowParameterId("OnContinue"), GameFlowParameters::OnContinue);
  EXPECT_EQ(FlowParameterId("OnCancel"), GameFlowParameters::OnCancel);
  // The id is the checksum taken as a signed 32-bit number, hence the minus signs. The literals
  // pin the values themselves: without them, a changed function that also fed the constants would
  // go unnoticed.
  EXPECT_EQ(-1366459601, GameFlowParameters::HasWon);
  EXPECT_EQ(-1758594675, GameFlowParameters::OnContinue);
  EXPECT_EQ(-1368499849, GameFlowParameters::OnCancel);
}

TEST_F(FlowTest, ATriggerIsConsumedOnlyByTheTransitionThatFires) {
  GameStates();
  // OnContinue is met here before HasWon fails, so a trigger used up condition by condition would
  // be lost to the next transition.
  AddTransition(GameStates::Home, GameStates::GameOver, {When("OnContinue"), When("HasWon")});
  AddTransition(GameStates::Home, GameStates::InGame, {When("OnContinue")});
  AddTransition(GameStates::InGame, GameStates::Home, {When("OnContinue")});
  GameFlow& game = Start();
  game.SetTrigger(GameFlowParameters::OnContinue);
  EXPECT_EQ(Current(), "Home");  // transitions are followed at the end of the frame
  // The second frame gives a trigger that was wrongly left set another chance to lead back to
  // Home.
  engine.StepFrames(2);
  // The first transition failed on HasWon and left the trigger; the second consumed it, so the
  // way back to Home stays shut.
  EXPECT_EQ(Current(), "InGame");
  EXPECT_EQ(changes, (std::vector<std::string>{"Home>InGame"}));
}

TEST_F(FlowTest, OfTwoTransitionsThatHoldTheOneConnectedFirstFires) {
  GameStates();
  AddTransition(GameStates::Home, GameStates::GameOver, {When("HasWon"), When("OnContinue")});
  AddTransition(GameStates::Home, GameStates::InGame, {When("OnContinue")});
  GameFlow& game = Start();
  // Parameters can be addressed by name, as here, or by id.
  game.SetBool("HasWon", true);
  game.SetTrigger("OnContinue");
  engine.StepFrames(1);
  EXPECT_EQ(Current(), "GameOver");
  EXPECT_EQ(game.PreviousState()->name, "Home");
}

TEST_F(FlowTest, TransitionsThatHoldInARowAreFollowedInOneEvaluation) {
  AddState(1, "S1");
  AddState(2, "S2");
  AddState(3, "S3");
  AddParameter("Go", Type::Bool);
  AddTransition(1, 2, {When("Go")});
  AddTransition(2, 3, {When("Go")});
  GameFlow& game = Start();
  // Following a transition does not use up a bool, so the one setting carries the flow through
  // both. A trigger would be spent on the first step.
  game.SetBool("Go", true);
  engine.StepFrames(1);
  EXPECT_EQ(Current(), "S3");
  EXPECT_EQ(changes, (std::vector<std::string>{"S1>S2", "S2>S3"}));
}

TEST_F(FlowTest, ACycleThatNeverRestsIsStoppedWithAnError) {
  AddState(1, "S1");
  AddState(2, "S2");
  AddParameter("Go", Type::Bool);
  AddTransition(1, 2, {When("Go")});
  AddTransition(2, 1, {When("Go")});
  GameFlow& game = Start();
  game.SetBool("Go", true);
  engine.StepFrames(1);
  // The limit is the number of states plus transitions, here 2 + 2. Four moves from S1 go S2, S1,
  // S2, S1, so the error names S1 as the place where it stopped.
  EXPECT_EQ(changes.size(), 4u);  // two states and two transitions
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, LogLevel::Error);
  EXPECT_TRUE(lines[0].second.starts_with("[GameFlow] Stopped in state S1 after 4 transitions"));
}

TEST(Flow, AnIntConditionRoundsItsThresholdHalfToEven) {
  // Rounding gives 2.5 as 2, 3.5 as 4, -0.5 as 0, 1.2 as 1 and 1.7 as 2. So 3 is greater than the
  // threshold 2.5 but not than 3.5, where it is held against 4, and 1 is less than 1.7.
  const struct {
    float threshold;
    Mode mode;
    int value;
    bool fires;
  } cases[] = {
      {2.5f, Mode::Equals, 2, true},     {2.5f, Mode::Equals, 3, false},
      {3.5f, Mode::Equals, 4, true},     {3.5f, Mode::Greater, 3, false},
      {2.5f, Mode::Greater, 3, true},    {-0.5f, Mode::Equals, 0, true},
      {1.2f, Mode::NotEquals, 1, false}, {1.7f, Mode::Less, 1, true},
  };
  for (const auto& c : cases) {
    // A new engine and graph for each row, since the previous one may already stand in S2.
    Flow test;
    test.AddState(1, "S1");
    test.AddState(2, "S2");
    test.AddParameter("Count", Type::Int);
    test.AddTransition(1, 2, {When("Count", c.mode, c.threshold)});
    test.Start().SetInt("Count", c.value);
    test.engine.StepFrames(1);
    EXPECT_EQ(test.Current(), c.fires ? "S2" : "S1")
        << c.value << " " << NameOf(c.mode) << " " << c.threshold;
  }
}

TEST(Flow, AModeThatDoesNotSuitTheParameterIsAnErrorAndNeverFires) {
  const struct {
    Type type;
    Mode mode;
    const char* text;
  } cases[] = {
      {Type::Float, Mode::Equals,
       "[GameFlow] Check for transition t10000 failed. Equals is not a valid mode for a float "
       "condition."},
      {Type::Int, Mode::If,
       "[GameFlow] Check for transition t10000 failed. If is not a valid mode for an int "
       "condition."},
      {Type::Bool, Mode::Greater,
       "[GameFlow] Check for transition t10000 failed. Greater is not a valid mode for an bool "
       "condition."},
  };
  for (const auto& c : cases) {
    Flow test;
    test.AddState(1, "S1");
    test.AddState(2, "S2");
    test.AddParameter("P", c.type);
    // In the Greater row a true bool read as 1 would exceed -10. Staying in S1 thus shows that the
    // mode is refused, not that the comparison merely failed.
    test.AddTransition(1, 2, {When("P", c.mode, -10)});
    GameFlow& game = test.Start();
    // One of the three setters fits the type in the row, and its change is what leads to the
    // evaluation.
    game.SetFloat("P", 1);
    game.SetInt("P", 1);
    game.SetBool("P", true);
    test.lines.clear();  // two of the three setters warn
    test.engine.StepFrames(1);
    EXPECT_EQ(test.Current(), "S1");
    EXPECT_TRUE(test.Logged(LogLevel::Error, c.text)) << c.text;
  }
}

TEST_F(FlowTest, AConditionOnAMissingParameterWarnsAndCountsAsMet) {
  AddState(1, "S1");
  AddState(2, "S2");
  AddParameter("Go", Type::Trigger);
  // No parameter is called Gone. Link() accepts that, so the gap shows up only when the condition
  // is checked.
  AddTransition(1, 2, {When("Gone")});
  GameFlow& game = Start();
  game.SetTrigger("Go");  // any change leads to an evaluation
  engine.StepFrames(1);
  EXPECT_EQ(Current(), "S2");
  EXPECT_TRUE(Logged(LogLevel::Warning,
                     fmt::format("[GameFlow] No parameter found with id {} for transition t10000",
                                 FlowParameterId("Gone"))));
}

TEST_F(FlowTest, ATransitionWithoutATargetWarnsAndTheFlowStays) {
  AddState(1, "S1");
  AddParameter("Go", Type::Trigger);
  // A transition may be linked without a target; the warning comes only when the flow tries to
  // follow it.
  AddTransition(1, std::nullopt, {When("Go")}, "nowhere");
  Start().SetTrigger("Go");
  engine.StepFrames(1);
  EXPECT_EQ(Current(), "S1");
  EXPECT_TRUE(
      Logged(LogLevel::Warning, "[GameFlow] GameTransition nowhere has no output GameState."));
}

TEST_F(FlowTest, AForcedChangeNeedsATransitionButNotItsConditions) {
  GameStates();
  AddTransition(GameStates::Home, GameStates::InGame, {When("OnContinue")});
  // InGame has a transition to itself, yet SetState refuses the state it is already in, so that
  // check comes before the search for a transition.
  AddTransition(GameStates::InGame, GameStates::InGame, {When("OnCancel")});
  GameFlow& game = Start();
  EXPECT_FALSE(game.SetState(GameStates::GameOver));
  EXPECT_FALSE(game.SetState(42));
  EXPECT_FALSE(game.SetState(nullptr));
  // Succeeds although OnContinue was never set, and takes effect without a frame step. Each
  // refused call returns false, logs one error and leaves the state alone.
  EXPECT_TRUE(game.SetState(GameStates::InGame));
  EXPECT_FALSE(game.SetState(GameStates::InGame));
  EXPECT_EQ(Current(), "InGame");
  EXPECT_EQ(lines, (std::vector<std::pair<LogLevel, std::string>>{
                       {LogLevel::Error,
                        "[GameFlow] SetState failed, no transition found from states Home to "
                        "GameOver"},
                       {LogLevel::Error, "[GameFlow] SetState failed, no state found for id 42"},
                       {LogLevel::Error, "[GameFlow] SetState failed, provided state is null!"},
                       {LogLevel::Error, "[GameFlow] SetState failed, already in state InGame!"},
                   }));
  EXPECT_EQ(changes, (std::vector<std::string>{"Home>InGame"}));
}

TEST_F(FlowTest, ParametersAreReadAndWrittenOnlyAsTheirOwnType) {
  GameStates();
  GameFlow& game = Start();
  game.SetBool(GameFlowParameters::HasWon, true);
  EXPECT_TRUE(game.GetBool("HasWon"));
  game.SetTrigger("OnCancel");
  EXPECT_FALSE(game.GetBool("OnCancel"));  // a trigger's state cannot be read
  // Resetting a trigger that exists logs nothing; the unknown id in the next call costs a warning.
  game.ResetTrigger("OnCancel");
  game.ResetTrigger(12345);
  // Reading with the wrong type gives 0 and a warning, while an unknown name gives the id -1 and
  // an error.
  EXPECT_EQ(game.GetFloat("HasWon"), 0);
  EXPECT_EQ(game.GetParameterId("OnContinue"), GameFlowParameters::OnContinue);
  EXPECT_EQ(game.GetParameterId("Nope"), -1);
  EXPECT_EQ(lines,
            (std::vector<std::pair<LogLevel, std::string>>{
                {LogLevel::Warning,
                 "[GameFlow] GetBool failed, no bool parameter found with the name OnCancel"},
                {LogLevel::Warning,
                 "[GameFlow] SetTrigger failed, no trigger parameter found with the id "
                 "12345"},
                {LogLevel::Warning,
                 "[GameFlow] GetFloat failed, no float parameter found with the name HasWon"},
                {LogLevel::Error,
                 "[GameFlow] GetParameterId failed, no parameter found with the name Nope"},
            }));
}

TEST_F(FlowTest, TheEntryStateIsEnabledAtTheFirstFrameAndListenersFollowTheStates) {
  GameStates();
  AddTransition(GameStates::Home, GameStates::InGame, {When("OnContinue")});
  // Does by hand what Start() does, because Start() also steps a frame, and the listeners must be
  // in place before Home is entered.
  graph->Link();
  Ref<GameFlowGraph> asset = engine.Static<Assets>().Add(std::move(graph));
  std::vector<std::string> heard;
  {
    World::Batch batch(world);
    flow = world.CreateObject("flow")->AddComponent<GameFlow>();
    flow->SetGraph(asset);
    flow->StateData().emplace_back(GameStates::Home);
    flow->StateData().emplace_back(GameStates::InGame);
    // This entry names no state. It is reported by its index, counted from 0, and PruneGameStates
    // later drops it, which leaves two of the three.
    flow->StateData().emplace_back();
  }
  flow->AddOnEnableStateListener(GameStates::Home, this, [&] { heard.push_back("home on"); });
  flow->AddOnDisableStateListener(GameStates::Home, this, [&] { heard.push_back("home off"); });
  // GameOver is in the graph but has no state data here, so there is nothing to attach the
  // listener to and the call logs an error.
  flow->AddOnEnableStateListener(GameStates::GameOver, this, [] {});
  EXPECT_TRUE(heard.empty());
  engine.StepFrames(1);
  flow->SetTrigger(GameFlowParameters::OnContinue);
  engine.StepFrames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"home on", "home off"}));
  // Entering the entry state runs its listeners but is not announced as a change, so the only
  // entry is the move away from it.
  EXPECT_TRUE(changes == std::vector<std::string>{"Home>InGame"});
  EXPECT_TRUE(Logged(LogLevel::Error, "[GameFlow] Missing State in GameStateData index 2"));
  EXPECT_TRUE(Logged(LogLevel::Error,
                     "[GameFlow] AddOnEnableStateListener failed, no state found for id 3"));
  flow->PruneGameStates();
  EXPECT_EQ(flow->StateData().size(), 2u);
}

TEST_F(FlowTest, AGraphRefusesIdsThatNameNoNode) {
  AddState(1, "S1");
  AddTransition(1, 7, {When("Go")});
  EXPECT_THROW(graph->Link(), std::invalid_argument);
  // Clearing the target removes the first cause, so the second throw comes from the duplicate id 1
  // alone.
  graph->transitions[0].to = std::nullopt;
  graph->states.push_back({.id = 1, .name = "again"});
  EXPECT_THROW(graph->Link(), std::invalid_argument);
}

/// The game's handlers on the flow's state events, as scene data binds them.
class FlowProbe final : public Component {
 public:
  static void Describe(TypeBuilder<FlowProbe>& type) {
    // Scene data finds the component and its methods by these strings, so a rename here has to be
    // repeated in kFlowScene.
    type.Named("Test.FlowProbe")
        .Base<Component>()
        .Method("MainMenu", &FlowProbe::MainMenu)
        .Method("StartEruption", &FlowProbe::StartEruption)
        .Method("Leave", &FlowProbe::Leave)
        .Method("GameOverCallback", &FlowProbe::GameOverCallback);
  }
  void MainMenu() { calls.push_back("MainMenu"); }
  void StartEruption() { calls.push_back("StartEruption"); }
  void Leave() { calls.push_back("Leave"); }
  void GameOverCallback() { calls.push_back("GameOverCallback"); }
  std::vector<std::string> calls;
};

// The states go by number: 1 is Home, 2 is InGame and 3 is GameOver. Targets are found by object
// name, and the Play button gives no parameter type, so its click relies on the default acting as
// a trigger.
constexpr std::string_view kFlowScene = R"({"objects": [
  {"name": "Managers", "components": [{"type": "Test.FlowProbe"}]},
  {"name": "Flow", "components": [{"type": "Drune.GameFlow", "graph": "flow/game_flow", "states": [
    {"state": 1, "onEnable": [{"target": "Managers", "component": "Test.FlowProbe", "method": "MainMenu"}]},
    {"state": 2,
     "onEnable": [{"target": "Managers", "component": "Test.FlowProbe", "method": "StartEruption"}],
     "onDisable": [{"target": "Managers", "component": "Test.FlowProbe", "method": "Leave"}]},
    {"state": 3,
     "onEnable": [{"target": "Managers", "component": "Test.FlowProbe", "method": "GameOverCallback"}]}
  ]}]},
  {"name": "Play", "components": [{"type": "Drune.SetGameFlowParameter", "parameter": "OnContinue"}]}
]})";

TEST(Flow, TheGamesGraphRunsTheHandlersThatSceneDataBindsToItsStates) {
  const char* assets = std::getenv("CF_ASSETS");
  ASSERT_TRUE(assets) << "run it through ctest, or set CF_ASSETS to the assets folder";
  Engine engine({.assetsFolder = assets, .echoLog = false});
  World& world = World::Of(engine);
  // The scene text refers to components by type name, so all three registrations have to come
  // before LoadScene.
  scene::RegisterTypes(engine.Types());
  startup::RegisterTypes(engine.Types());
  engine.Types().Register<FlowProbe>();
  world.SetSceneSource([](World& into, SceneId id, const std::string&) {
    ReadSceneText(into, id, kFlowScene, "flow scene");
  });
  world.LoadScene("main");
  engine.StepFrames(1);
  Ref<FlowProbe> probe = world.FindObjectOfType<FlowProbe>();
  Ref<GameFlow> flow = GameFlow::Instance();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"MainMenu"}));

  world.Find("Play")->GetComponent<SetGameFlowParameter>()->Click();
  engine.StepFrames(1);
  EXPECT_EQ(flow->CurrentState()->id, GameStates::InGame);

  flow->SetTrigger(GameFlowParameters::OnContinue);  // not won yet: the trigger waits
  engine.StepFrames(1);
  // The trigger set earlier is still waiting, so HasWon alone completes the conditions and the
  // flow reaches GameOver.
  flow->SetBool(GameFlowParameters::HasWon, true);
  engine.StepFrames(1);
  EXPECT_EQ(flow->CurrentState()->id, GameStates::GameOver);
  // The move to GameOver used the trigger up, so the way back to Home needs it set again. The
  // calls then read Home, InGame, leaving InGame, GameOver and Home once more.
  flow->SetTrigger(GameFlowParameters::OnContinue);
  engine.StepFrames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"MainMenu", "StartEruption", "Leave",
                                                    "GameOverCallback", "MainMenu"}));
  // A binding that failed to resolve could otherwise pass unseen; no warning or error may be
  // logged over the whole round.
  EXPECT_EQ(engine.Logger().ErrorCount() + engine.Logger().WarningCount(), 0);
}

}  // namespace
}  // namespace cf
