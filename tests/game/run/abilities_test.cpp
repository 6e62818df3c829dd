/*
 * Checks the weighted draw of abilities for the choice slots and the count of abilities a player
 * has taken. The two meet in the holder: PickWeightedAbility is handed it, and an ability it has
 * at its maximum is no longer drawn. Abilities are made and listed by the fixture, applied to the
 * holder, and then drawn many times or read back as levels.
 */
#include <map>
#include <vector>

#include "game/abilities/abilities_holder.h"
#include "run_fixture.h"

namespace cf::test {
namespace {

using game::AbilitiesHolder;
using game::AbilityData;
using game::AbilityType;
using game::PickWeightedAbility;
using game::WeightedAbility;

struct AbilitiesTest : RunGame {
  Ref<AbilityData> Ability(const char* name, int32_t weight = 1,
                           AbilityType type = AbilityType::NONE, int32_t levelMax = 0) {
    auto ability = std::make_unique<AbilityData>();
    ability->name = name;
    ability->weight = weight;
    ability->abilityType = type;
    ability->levelMax = levelMax;
    // Listing takes over ownership of the ability; the order of these calls is the order that
    // DebugAddAbility counts in.
    return List(std::move(ability), std::string(AbilityData::ABILITY_DATA_KEY));
  }
  /// How often each ability comes out of `draws` picks, each with its own copy of `shown`.
  std::map<std::string, int> Draw(const std::vector<Ref<AbilityData>>& list,
                                  const std::vector<WeightedAbility>& shown, int draws = 200) {
    std::map<std::string, int> counts;
    for (int i = 0; i < draws; ++i) {
      // A pick changes the weights in the list it is given, so without a fresh copy the later
      // draws would start from used-up entries.
      std::vector<WeightedAbility> previous = shown;
      Ref<AbilityData> picked = PickWeightedAbility(list, &previous, holder.Get());
      ++counts[picked ? picked->name : "none"];
    }
    return counts;
  }
  // The initializer runs after the RunGame base is built, so the holder can be added here and is
  // ready in each test.
  Ref<AbilitiesHolder> holder = Add<AbilitiesHolder>("Player");
};

TEST_F(AbilitiesTest, TheDrawLeavesOutWhatAnotherSlotShowsOfItsTypeOrAtItsMaximum) {
  Ref<AbilityData> shield = Ability("Shield");
  Ref<AbilityData> spark = Ability("Spark");
  Ref<AbilityData> heavy = Ability("Heavy", 3);
  Ref<AbilityData> heal = Ability("Heal", 1, AbilityType::HEALTH);
  Ref<AbilityData> mend = Ability("Mend", 1, AbilityType::HEALTH);
  Ref<AbilityData> once = Ability("Once", 1, AbilityType::NONE, 1);
  const struct {
    const char* what;
    std::vector<Ref<AbilityData>> list;
    std::vector<WeightedAbility> shown;
    std::vector<std::string> possible;
  } cases[] = {
      {"weight 1 already shown: left out", {shield, spark}, {{shield, 0.5f}}, {"Spark"}},
      {"weight 3 already shown: one entry", {heavy}, {{heavy, 0.5f}}, {"Heavy"}},
      {"a type shown by another slot", {heal, mend, spark}, {{heal, 0.5f}}, {"Spark"}},
      {"a slot with no ability to show", {nullptr, shield}, {{shield, 0.5f}}, {"none"}},
      {"nothing listed", {}, {}, {"none"}},
      {"an ability taken to its maximum", {once, spark}, {}, {"Spark"}},
  };
  // One application brings Once to its maximum of 1, which the last case relies on; the other
  // cases do not list it.
  holder->ApplyAbility(once);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, int> counts = Draw(c.list, c.shown);
    std::vector<std::string> seen;
    for (const auto& [name, count] : counts) seen.push_back(name);
    // The map yields names in sorted order and without repeats, so this compares the set of
    // outcomes over 200 draws: one wrong pick adds a name and fails the case.
    EXPECT_EQ(seen, c.possible);
  }
  // A use of a shown entry takes half a weight off it, never below 0.
  std::vector<WeightedAbility> shown{{heavy, 0.5f}};
  // Heavy is listed twice against one shown entry of 0.5: the first use brings it to 0, and a
  // second must leave it there.
  PickWeightedAbility({heavy, heavy}, &shown, holder.Get());
  EXPECT_FLOAT_EQ(shown[0].weight, 0);
}

TEST_F(AbilitiesTest, TheHolderCountsEachAbilityAndStartsAgainWhenPlayBegins) {
  Ref<GameManager> gameManager = Add<GameManager>("Game");
  Ref<AbilityData> shield = Ability("Shield");
  Ref<AbilityData> spark = Ability("Spark", 1, AbilityType::NONE, 2);
  holder->startAbilities = {shield};
  engine->Step(1.0 / 60);
  std::vector<Ref<AbilityData>> applied;
  // Added after the first step, so the list holds only what the calls below apply.
  holder->applyAbilityEvent.Add(this, [&applied](Ref<AbilityData> a) { applied.push_back(a); });

  EXPECT_EQ(holder->GetCurrentAbilityLevel(shield), -1);
  // An ability among the start abilities counts one less than its applications: none gives -1, the
  // first 0, the second 1. Spark is not one of them, so its two applications give 2, which is its
  // maximum.
  shield->Apply(*holder);
  EXPECT_EQ(holder->GetCurrentAbilityLevel(shield), 0);  // held from the start
  shield->Apply(*holder);
  EXPECT_EQ(holder->GetCurrentAbilityLevel(shield), 1);
  holder->DebugAddAbility(1);
  holder->DebugAddAbility(7);  // out of the list: nothing
  EXPECT_FALSE(holder->IsMaxedOut(spark));
  // Applies the shield and the spark once more each, in that order, as the last two events show.
  holder->DebugStackAbility();
  EXPECT_EQ(holder->GetCurrentAbilityLevel(spark), 2);
  EXPECT_TRUE(holder->IsMaxedOut(spark));
  EXPECT_EQ(applied, (std::vector<Ref<AbilityData>>{shield, shield, spark, shield, spark}));

  // Entering play empties the holder, so what was applied before does not carry over into the run.
  gameManager->SetState(GameManager::GAME_STATE::PLAYING);
  EXPECT_TRUE(holder->AppliedAbilities().empty());
}

}  // namespace
}  // namespace cf::test
