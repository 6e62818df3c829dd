/*
 * Tests GameManager's state changes and events together with TypeLookup, which hands out
 * registered objects by type. A manager announces its changes through events and enters itself in
 * the lookup, so the last lines of one test lead into the subject of the next. The remaining tests
 * cover the order of the lookup and how its single instance is made, found and lost as scenes come
 * and go.
 */
#include "startup/game_state.h"

#include <gtest/gtest.h>

#include "startup/register_types.h"

namespace cf {
namespace {

using State = GameManager::GAME_STATE;

struct GameStateTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  GameStateTest() {
    startup::RegisterTypes(engine.Types());
    world.CreateScene("main");
  }
};

TEST_F(GameStateTest, AChangeIsAnnouncedAsLeftThenChangedAndTheSameStateIsNot) {
  Ref<GameManager> game = world.CreateObject("game")->AddComponent<GameManager>();
  // Set before anyone listens, so this change is missing from `heard`.
  game->SetState(State::PLAYING);
  std::vector<std::string> heard;
  game->stateLeftEvent.Add(this, [&](State left) {
    heard.push_back(
        fmt::format("left {} while {}", static_cast<int>(left), static_cast<int>(game->State())));
  });
  game->stateChangedEvent.Add(
      this, [&](State now) { heard.push_back(fmt::format("changed {}", static_cast<int>(now))); });
  game->SetState(State::GAME_OVER_WON);
  game->SetState(State::GAME_OVER_WON);
  // PLAYING is 2 and GAME_OVER_WON is 4. The left event comes while State() still gives the old 2,
  // and the repeated SetState adds no entry.
  EXPECT_EQ(heard, (std::vector<std::string>{"left 2 while 2", "changed 4"}));
}

TEST_F(GameStateTest, LosingFocusPausesAndSettingUpFixesTheFrameRate) {
  Ref<GameManager> game = world.CreateObject("game")->AddComponent<GameManager>();
  // Adding the component is enough to set the rate; no state change is needed.
  EXPECT_EQ(engine.Time().TargetFrameRate(), 60);
  int pauses = 0;
  game->pauseEvent.Add(this, [&] { ++pauses; });
  world.SetFocus(false);
  world.SetFocus(true);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(TypeLookup::Instance()->GetFirst<GameManager>(), game);
}

/// A registrant with an order of its own.
class Ordered final : public Component, public ITypeLookable {
 public:
  static void Describe(TypeBuilder<Ordered>& type) {
    type.Named("Test.Ordered").Base<Component>().Implements<ITypeLookable>();
  }
  int Order() const override { return order; }
  int order = 0;
};

TEST_F(GameStateTest, TheLookupHandsOutByOrderAndNothingForAnUnknownType) {
  Ref<TypeLookup> lookup = TypeLookup::Instance();
  std::vector<Ref<Ordered>> made;
  for (int order : {3, -1, 0}) {
    Ref<Ordered> item = world.CreateObject(fmt::format("item {}", order))->AddComponent<Ordered>();
    item->order = order;
    lookup->Register<Ordered>(*item);
    made.push_back(item);
  }
  // `made` holds the orders 3, -1 and 0, so ascending order gives items 1, 2 and 0.
  EXPECT_EQ(lookup->Get<Ordered>(), (std::vector<Ref<Ordered>>{made[1], made[2], made[0]}));
  EXPECT_FALSE(lookup->GetFirst<GameManager>());
  lookup->UnRegisterType<Ordered>();
  EXPECT_TRUE(lookup->Get<Ordered>().empty());
}

TEST_F(GameStateTest, AFrameworkSingletonIsMadeAndKeptOrFoundAndLeftInItsScene) {
  // Only the scene called "with lookup" brings a TypeLookup of its own; any other name loads with
  // nothing in it.
  world.SetSceneSource([](World& into, SceneId id, const std::string& name) {
    if (name == "with lookup") into.CreateObjectIn(id, "placed")->AddComponent<TypeLookup>();
  });
  world.LoadScene("empty");
  Ref<TypeLookup> made = TypeLookup::Instance();
  EXPECT_EQ(made->Owner().Name(), "(singleton) Framework.TypeLookup");
  world.LoadScene("with lookup");
  EXPECT_TRUE(made);  // it survived the load
  // The instance already in use wins over the one the new scene has placed.
  EXPECT_EQ(TypeLookup::Instance(), made);

  // Once the frame has carried out the destruction, Instance() has to search again and settles on
  // the placed one. Being part of its scene, that one is not kept across the next load, and a new
  // one is made.
  world.Destroy(made->Owner());
  engine.StepFrames(1);
  Ref<TypeLookup> placed = TypeLookup::Instance();
  EXPECT_EQ(placed->Owner().Name(), "placed");
  world.LoadScene("empty");
  EXPECT_FALSE(placed);  // it died with its scene
  EXPECT_EQ(TypeLookup::Instance()->Owner().Name(), "(singleton) Framework.TypeLookup");
}

}  // namespace
}  // namespace cf
