/*
 * Checks how a map manager turns the state changes of a city's destructibles into progress, target
 * completion and coin payments. The fixture builds the pieces as children of one city object and
 * then adds the manager to that same object, so a test has to make its pieces before it calls Map.
 * No lava is involved: tests set states directly with UpdateState, then read the manager's
 * coefficients and the fixture's two records, the amounts announced by the profile and the count
 * of progress events.
 */
#include "game/destruction/map_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "framework/objects_pool.h"
#include "framework/upgrade_profile.h"
#include "game/destruction/destruction_fixture.h"

namespace cf::game::test {
namespace {

struct MapTest : DestructionTest {
  // The base class is constructed first, so its world is ready for this initializer.
  Ref<SceneObject> city = world.CreateObject("City");
  Ref<Template> popUp;
  std::vector<int32_t> paid;
  int progressEvents = 0;

  MapTest() {
    // Written before the load below, which finds the file by the same path without ".json".
    WriteAsset("templates/coins_pop", R"({"object": {"name": "CoinsPop", "components": [
      {"type": "Engine.CanvasGroup"}, {"type": "Engine.Text"},
      {"type": "Game.CoinsPopEffect", "popText": "."}]}})");
    popUp = assets.Load<Template>("templates/coins_pop");
    // Amounts of 0 are recorded too, which shows that a piece was handled even when it paid
    // nothing.
    UpgradeProfile::Instance()->coinsDeltaEvent.Add(
        this, [this](int32_t amount) { paid.push_back(amount); });
  }

  /// A destructible of the city of weight `weight`.
  Ref<Destructible> Piece(const std::string& name, int32_t weight, int32_t extraCoins = 0,
                          bool target = false) {
    Ref<DestructibleData> data = Data(100);
    data->destroyCountInc = weight;
    data->extraCoins = extraCoins;
    // Comes out as the pop-up's scale, hence the "x2.000000" in the expected texts.
    data->extraCoinsScale = 2;
    Ref<Destructible> piece = Building(name, {0, 0}, {1, 1, 1}, data);
    piece->IsTarget = target;
    piece->GetTransform().SetParent(city->TransformRef());
    return piece;
  }
  /// The map over every piece made so far, after its first frame.
  Ref<MapManager> Map(float winPercentage, int32_t coins, bool withPopUp = true) {
    // The city is inactive while the manager gets its values, so it starts with the test's
    // percentage, coins and template rather than the defaults.
    city->SetActive(false);
    Ref<MapManager> map = city->AddComponent<MapManager>();
    map->winPercentage = winPercentage;
    map->fullProgressCoinsEarned = coins;
    if (withPopUp) map->coinsPopEffectTemplate = popUp;
    World::Author(*map);
    city->SetActive(true);
    Frames(1);
    // Subscribed after the first frame, so only progress caused by the test itself is counted.
    map->progressUpdatedEvent.Add(this, [this] { ++progressEvents; });
    return map;
  }
  std::vector<std::string> PopUpTexts() {
    std::vector<std::string> texts;
    for (const Ref<PoolableObject>& item : ObjectsPool::Instance()->GetAllInUse(*PooledItem(popUp)))
      texts.push_back(item->GetComponent<Text>()->GetText() + " x" +
                      std::to_string(item->GetTransform().LocalScale().x));
    return texts;
  }
};

TEST_F(MapTest, EachBurnedOrPushedOneAddsItsWeightAndPaysItsShareOnce) {
  std::vector<Ref<Destructible>> houses;
  for (int i = 0; i < 6; ++i) houses.push_back(Piece("House" + std::to_string(i), 1));
  Ref<Destructible> rich = Piece("Rich", 1, 7);
  Ref<Destructible> shed = Piece("Shed", 0, 5);
  // 75 % of a weight of 7 counts as all of it: 5.25, truncated to 5; a share is 1000 / 5.
  Ref<MapManager> map = Map(75, 1000);
  EXPECT_EQ(map->TotalDestructibleCount(), 5);

  rich->UpdateState(State::EXPLODE);  // not yet destroyed
  EXPECT_EQ(paid, std::vector<int32_t>{});
  rich->UpdateState(State::BURNED);
  houses[0]->UpdateState(State::PUSHED);
  shed->UpdateState(State::BURNED);  // no weight: its extra coins only, no pop-up
  // 207 is the share of 200 plus 7 extra coins, 200 is a share alone, and 5 is the shed's extra
  // coins. Being pushed pays like being burned.
  EXPECT_EQ(paid, (std::vector<int32_t>{207, 200, 5}));
  EXPECT_EQ(PopUpTexts(),
            (std::vector<std::string>{"+207<sprite=2> x2.000000", "+200<sprite=2> x2.000000"}));
  // Two pieces of weight 1 against the total of 5; the shed adds nothing.
  EXPECT_FLOAT_EQ(map->MapDestructionCoef(), 2.0f / 5);
  EXPECT_EQ(map->ExtraCoins(), 12);
  // One event each for Rich, the first house and the weightless shed; the explosion raised none.
  EXPECT_EQ(progressEvents, 3);

  // A collapse after burning is not counted again; the progress stops at 1.
  rich->UpdateState(State::DESTROYED);
  for (int i = 1; i < 6; ++i) houses[static_cast<size_t>(i)]->UpdateState(State::BURNED);
  // Three payments so far and one for each of the five houses. Progress is full after the third of
  // them (2 + 3 = 5), yet the last two still announce a payment.
  EXPECT_EQ(paid.size(), 8u);
  EXPECT_EQ(map->MapDestructionCoef(), 1);
  EXPECT_EQ(map->CompletionCoef(), 0);  // a city without targets is never complete
  EXPECT_EQ(progressEvents, 8);

  // The pop-ups climb, fade and go back to the pool.
  Frames(64);
  EXPECT_EQ(PopUpTexts(), std::vector<std::string>{});
}

TEST_F(MapTest, TargetsCompleteTheCityByTheirOwnWeight) {
  Ref<Destructible> tower = Piece("Tower", 2, 0, true);
  Ref<Destructible> hall = Piece("Hall", 1, 0, true);
  Ref<Destructible> house = Piece("House", 1);
  Ref<MapManager> map = Map(100, 400, false);
  house->UpdateState(State::BURNED);
  EXPECT_EQ(map->CompletionCoef(), 0);
  tower->UpdateState(State::PUSHED);
  // The targets weigh 2 + 1 = 3 and the tower is 2 of them. The house, burned first, is no target
  // and left this at 0.
  EXPECT_FLOAT_EQ(map->CompletionCoef(), 2.0f / 3);
  hall->UpdateState(State::BURNED);
  EXPECT_EQ(map->CompletionCoef(), 1);
  EXPECT_EQ(paid, (std::vector<int32_t>{0, 0, 0}));  // no pop-up template: extra coins only
}

TEST_F(MapTest, AWeightThatComesToNothingCountsAsOne) {
  Ref<Destructible> hut = Piece("Hut", 1);
  Ref<MapManager> map = Map(50, 1000);  // half of 1, truncated to 0
  // Raised from 0 to 1, which keeps the division for the share and the progress defined: the hut
  // pays 1000 / 1 and completes the map alone.
  EXPECT_EQ(map->TotalDestructibleCount(), 1);
  hut->UpdateState(State::BURNED);
  EXPECT_EQ(paid, (std::vector<int32_t>{1000}));
  EXPECT_EQ(map->MapDestructionCoef(), 1);

  // A manager with no pieces under it has to report 0, not the result of dividing by nothing.
  Ref<MapManager> empty = world.CreateObject("Empty")->AddComponent<MapManager>();
  Frames(1);
  EXPECT_EQ(empty->MapDestructionCoef(), 0);
}

}  // namespace
}  // namespace cf::game::test
