/*
 * Checks two widgets that change over time: a progress bar whose two parts move at different
 * moments, and a cooldown that counts seconds down in a text. Each is built in code, then stepped
 * in short runs that stop before, during and after a change.
 */
#include <gtest/gtest.h>

#include "ui/widgets/button_cooldown.h"
#include "ui/widgets/progress_bar.h"
#include "widgets_fixture.h"

namespace cf::test {
namespace {

struct ProgressBarTest : WidgetScene {
  ProgressBarTest() {
    Ref<RectTransform> background = UiScene::Place("Bar", {100, 100}, {500, 40});
    bonus = UiScene::Place("Bonus", {0, 0}, {10, 40}, background)->Owner().AddComponent<Image>();
    normal = UiScene::Place("Fill", {0, 0}, {10, 40}, background)->Owner().AddComponent<Image>();
    // The batch stays open until the bar's three references are set, and closes at the end of the
    // constructor.
    World::Batch batch(world);
    bar = background->Owner().AddComponent<ProgressBar>();
    bar->background = background;
    bar->progressBonus = bonus;
    bar->progressNormal = normal;
  }
  // The background is 500 wide, so a width is the progress times 500: 0.3 gives 150.
  static float Width(const Ref<Image>& image) {
    return image->GetComponent<RectTransform>()->GetRect().width;
  }

  Ref<Image> bonus, normal;
  Ref<ProgressBar> bar;
};

TEST_F(ProgressBarTest, ARiseGrowsTheNormalPartAndAFallShrinksTheBonusPart) {
  Frame();
  bar->ForceProgress(0.5f);
  bar->SetProgress(0.3f);
  EXPECT_FLOAT_EQ(Width(normal), 150) << "the normal part drops at once";
  // Stops midway, when the bonus part lies between the new 150 and the old 250; by 0.25 seconds it
  // has arrived.
  Run(0.1f);
  EXPECT_GT(Width(bonus), 150);
  EXPECT_LT(Width(bonus), 250);
  Run(0.15f);
  EXPECT_FLOAT_EQ(Width(bonus), 150);

  bar->SetProgress(0.8f);
  EXPECT_FLOAT_EQ(Width(bonus), 400) << "the bonus part jumps ahead";
  Run(0.1f);
  EXPECT_GT(Width(normal), 150);
  EXPECT_LT(Width(normal), 400);
  Run(0.15f);
  EXPECT_FLOAT_EQ(Width(normal), 400);
  EXPECT_FLOAT_EQ(bar->Progress(), 0.8f);
}

using CooldownTest = WidgetScene;

TEST_F(CooldownTest, ShowsTheSecondsLeftRoundedUpAndHidesWhenTheyRunOut) {
  Ref<RectTransform> rect = UiScene::Place("Quake", {0, 0}, {100, 100});
  Ref<RectTransform> content = UiScene::Place("Cooldown", {0, 0}, {100, 100}, rect);
  Ref<Text> seconds = content->Owner().AddComponent<Text>();
  Ref<ButtonCooldown> cooldown;
  {
    World::Batch batch(world);
    cooldown = rect->Owner().AddComponent<ButtonCooldown>();
    cooldown->cooldownText = seconds;
  }
  EXPECT_FALSE(content->Owner().IsActiveSelf()) << "hidden when enabled";
  Frame();
  cooldown->StartCooldown(2.5f);
  EXPECT_TRUE(content->Owner().IsActiveSelf());
  EXPECT_EQ(seconds->GetText(), "3");
  // 2.5 - 0.55 leaves 1.95, shown as 2. After 1.9 more, 0.05 is left and the content still shows;
  // the last 0.1 ends it.
  Run(0.55f);
  EXPECT_EQ(seconds->GetText(), "2");
  Run(1.9f);
  EXPECT_TRUE(content->Owner().IsActiveSelf());
  Run(0.1f);
  EXPECT_FALSE(content->Owner().IsActiveSelf());

  cooldown->StartCooldown(2);
  Run(1);
  cooldown->StartCooldown(4);  // replaces the first, which would end in a second
  // 4 - 1.5 leaves 2.5, shown as 3. Had the first cooldown gone on, it would have hidden the
  // content by now.
  Run(1.5f);
  EXPECT_TRUE(content->Owner().IsActiveSelf());
  EXPECT_EQ(seconds->GetText(), "3");
}

}  // namespace
}  // namespace cf::test
