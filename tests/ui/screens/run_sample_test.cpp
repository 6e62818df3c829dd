/*
 * Plays the sample run scene and checks that experience, wave goal, level bar and ability choice
 * agree with each other. The fixture taps the scene's own buttons and steps frames of a sixtieth
 * of a second, and the results are read from label texts and from the components behind them.
 * Experience has to pass the goal before a choice is offered, and taking an ability empties the
 * goal again. Each test ends by requiring that no error was logged.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/static_data_manager.h"
#include "game/abilities/abilities_holder.h"
#include "game/worlds/ability_xp_level_manager.h"
#include "game/worlds/world_profile.h"
#include "sample_fixture.h"
#include "ui/screens/abilities_panel.h"
#include "ui/widgets/progress_bar.h"

namespace cf::test {
namespace {

struct RunSample : SampleScene {};

TEST_F(RunSample, ALevelUpOffersAbilitiesAndATakenOneIsCountedBeforeTheNextWave) {
  Load("run");
  const std::string status = "Canvas/SafeArea/Status/";
  EXPECT_EQ(TextOf(status + "WorldName"), "Ash Valley");
  Tap("Canvas/SafeArea/Controls/Play");
  EXPECT_EQ(TextOf(status + "Wave/Count"), "1/3");

  // 30 experience against a goal of 20: run level 1 is passed and the choice opens.
  const std::string goal = "Canvas/SafeArea/Goal/";
  // The goal bar belongs to the wave, while the XpBar under Status follows the run level; both are
  // fed by the same experience.
  Ref<ProgressBar> goalBar = Find<ProgressBar>(goal + "Bar");
  EXPECT_EQ(TextOf(goal + "Count"), "0/20");
  // One tap gives 15 experience, so the bar stands at 15 / 20 = 0.75. The second tap makes 30,
  // which the wave's count caps at 20.
  Tap("Canvas/SafeArea/Controls/Xp");
  EXPECT_EQ(TextOf(status + "Xp"), "15/20 XP");
  EXPECT_EQ(TextOf(goal + "Count"), "15/20");
  EXPECT_FLOAT_EQ(goalBar->Progress(), 0.75f);
  EXPECT_EQ(TextOf(goal + "Total"), "Run 15 XP");
  Save("run_goal");
  Tap("Canvas/SafeArea/Controls/Xp");
  EXPECT_EQ(TextOf("Canvas/SafeArea/Messages/Text"), "New ability!");
  // The wave's goal is full and held there; the run counts all that was gathered.
  EXPECT_EQ(TextOf(goal + "Count"), "20/20");
  EXPECT_EQ(TextOf(goal + "Total"), "Run 30 XP");
  Run(2.5);  // the intro after a second, then the reels stop
  Ref<screens::AbilitesPanel> panel = Find<screens::AbilitesPanel>("Canvas/SafeArea/Abilities");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->PendingCount(), 1);
  EXPECT_TRUE(panel->Displayed());
  // The wave's experience waits for the choice.
  EXPECT_EQ(GetWorld().FindObjectOfType<game::AbilityXpLevelManager>()->PendingXp(), 20);
  // The offered names are kept before the tap, so that the applied ability can be compared with
  // what Slot1 showed once the panel has closed.
  std::vector<std::string> names;
  for (const Ref<screens::AbilityUI>& slot : panel->Slots()) {
    ASSERT_TRUE(slot->SelectedAbility());
    names.push_back(slot->SelectedAbility()->name);
  }
  // Slot objects are numbered from zero in the order of Slots(), so Slot1 is names[1].
  EXPECT_EQ(TextOf("Canvas/SafeArea/Abilities/Slot1/Name"), names[1]);
  Save("run");

  Tap("Canvas/SafeArea/Abilities/Slot1/Take");
  Run(2);
  EXPECT_FALSE(panel->Displayed());
  EXPECT_EQ(panel->PendingCount(), 0);
  Ref<game::AbilitiesHolder> holder = GetWorld().FindObjectOfType<game::AbilitiesHolder>();
  // An assertion and not an expectation, because the next line reads the first element.
  ASSERT_EQ(holder->AppliedAbilities().size(), 1u);
  EXPECT_EQ(holder->AppliedAbilities()[0]->name, names[1]);
  EXPECT_EQ(GetWorld().FindObjectOfType<game::AbilityXpLevelManager>()->PendingXp(), 0);
  // The goal is still 20, as the wave has not changed; only the gathered part went back to zero
  // with the choice.
  EXPECT_EQ(TextOf(goal + "Count"), "0/20");
  EXPECT_EQ(goalBar->Progress(), 0);

  Tap("Canvas/SafeArea/Controls/NextWave");
  EXPECT_EQ(TextOf(status + "Wave/Count"), "2/3");
  EXPECT_EQ(TextOf(goal + "Count"), "0/30") << "the second wave's goal";
  Tap("Canvas/SafeArea/Controls/Unlock");
  EXPECT_EQ(TextOf(status + "WorldName"), "Ember Coast");

  // Past the last threshold there is no span left to count against.
  GetWorld().FindObjectOfType<game::AbilityXpLevelManager>()->AddPendingCoins(300, true);
  Run(0.1);
  EXPECT_EQ(TextOf(status + "Xp"), "MAX XP");
  // 30 gathered in the first wave plus the 300 just added: neither the next wave nor the unlocked
  // world resets the run's total.
  EXPECT_EQ(TextOf(goal + "Total"), "Run 330 XP");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RunSample, TheLevelBarFollowsTheExperienceAndWarnsWhileHidden) {
  Load("run");
  std::vector<std::string> warnings;
  // The fixture's own listener keeps errors only, so the warnings are gathered separately here.
  engine->Logger().AddListener(this, [&](const LogEntry& entry) {
    if (entry.level == LogLevel::Warning) warnings.push_back(entry.message);
  });
  Ref<game::AbilityXpLevelManager> levels =
      GetWorld().FindObjectOfType<game::AbilityXpLevelManager>();
  Ref<ProgressBar> bar = Find<ProgressBar>("Canvas/SafeArea/Status/XpBar");
  const std::string level = "Canvas/SafeArea/Status/Level";
  Tap("Canvas/SafeArea/Controls/Play");
  // Level() counts from zero and the label from one: level 0 reads "Ability Lv.1".
  EXPECT_EQ(TextOf(level), fmt::format("Ability Lv.{}", levels->Level() + 1));
  Tap("Canvas/SafeArea/Controls/Xp");
  Run(1);
  // Without this, a bar and a manager both stuck at zero would pass the comparison below.
  ASSERT_GT(levels->Progress(), 0);
  EXPECT_NEAR(bar->Progress(), levels->Progress(), 1e-4f);

  // Passing the level: the bar fills, empties and ends on the new level's share.
  Tap("Canvas/SafeArea/Controls/Xp");
  Run(2);
  EXPECT_EQ(TextOf(level), fmt::format("Ability Lv.{}", levels->Level() + 1));
  EXPECT_NEAR(bar->Progress(), levels->Progress(), 1e-4f);

  // Status is the parent of XpBar, so switching it off makes the bar inactive too. The five
  // experience added meanwhile must leave the bar exactly where it was and log a warning instead
  // of an error.
  const float shown = bar->Progress();
  GetWorld().Find("Canvas/SafeArea/Status")->SetActive(false);
  levels->AddPendingCoins(5, true);
  Run(1);
  EXPECT_EQ(bar->Progress(), shown);
  EXPECT_NE(
      std::find(warnings.begin(), warnings.end(), "XpBar is inactive: Coins coroutine cancelled"),
      warnings.end());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RunSample, ASlotWithNothingToOfferStopsOnAnEmptyReelAndItsButtonDoesNothing) {
  Load("run");
  Ref<StaticDatabase> database = StaticDataManager::Instance()->Db();
  for (TypeData& group : database->typeDatas)
    if (group.typeName == "AbilityData") group.assets.clear();
  // The group is emptied and the database populated again before the panel opens, so the slots
  // have nothing to draw from.
  database->PopulateDict();
  Tap("Canvas/SafeArea/Controls/Play");
  // The true argument includes inactive objects, as the panel has not been shown yet.
  Ref<screens::AbilitesPanel> panel = GetWorld().FindObjectOfType<screens::AbilitesPanel>(true);
  ASSERT_TRUE(panel);
  // Opens the panel directly, with no level passed.
  panel->DisplayAbilityPanel(false);
  Run(1.5);
  for (const Ref<screens::AbilityUI>& slot : panel->Slots()) EXPECT_FALSE(slot->SelectedAbility());
  EXPECT_EQ(TextOf("Canvas/SafeArea/Abilities/Slot0/Name"), "");
  Tap("Canvas/SafeArea/Abilities/Slot0/Take");
  Run(1.5);
  // Taking a real ability closes the panel; a tap on an empty slot must leave it open and apply
  // nothing.
  EXPECT_TRUE(panel->Displayed());
  EXPECT_TRUE(GetWorld().FindObjectOfType<game::AbilitiesHolder>()->AppliedAbilities().empty());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace cf::test
