#include "ui/screens/loading_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/level_manager.h"
#include "screens_fixture.h"

namespace cf {
namespace {

// The overlay beside a level manager that loads nothing by itself: the test tells it when a city
// starts and ends loading.
constexpr const char* kOverlay = R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "Game.VolcanoProfileManager"},
    {"type": "Game.LevelManager", "volcanoLevelDatas": ["cities/town"], "volcanoBiomeDatas": ["biomes/plain"]}]},
  {"name": "Routines", "components": [{"type": "Framework.Utils.CoroutineHelper"}]},
  {"name": "Loading", "components": [
    {"type": "Engine.RectTransform"}, {"type": "Engine.CanvasGroup"},
    {"type": "UI.LoadingUI", "buildingText": "Loading/Text", "minWaitTime": 2}],
   "children": [{"name": "Text", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]}]}]})";

class LoadingTest : public test::ScreensGame {
 protected:
  LoadingTest() {
    AddBiome("biomes/plain", 2);
    AddCity("cities/town", "town");
    engine->Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.message.rfind("WaitTime ", 0) == 0)
        waits.push_back(std::stof(entry.message.substr(9)));
    });
    Open(kOverlay);  // its set-up shows it, as for the first city
    levels = Find<game::LevelManager>("Managers");
    group = Find<CanvasGroup>("Loading");
    text = Find<Text>("Text");
  }
  bool Showing() { return group->Alpha() > 0.99f && group->BlocksRaycasts(); }
  bool Hidden() { return group->Alpha() < 0.01f && !group->BlocksRaycasts(); }

  Ref<game::LevelManager> levels;
  Ref<CanvasGroup> group;
  Ref<Text> text;
  std::vector<float> waits;
};

TEST_F(LoadingTest, StaysAtLeastItsShortestTimeThenFadesOut) {
  const struct {
    double loadSeconds;
    float expectedWait;
  } cases[] = {{0.5, 1.5f}, {3, 0}};
  for (auto [loadSeconds, expectedWait] : cases) {
    levels->startLevelLoadingEvent.Raise();
    StepSeconds(loadSeconds);
    EXPECT_TRUE(Showing()) << loadSeconds;
    levels->levelLoadedEvent.Raise();
    ASSERT_FALSE(waits.empty());
    EXPECT_NEAR(waits.back(), expectedWait, 0.02f) << loadSeconds;
    StepSeconds(expectedWait - 0.1);
    EXPECT_TRUE(Showing()) << loadSeconds;
    StepSeconds(0.4);
    EXPECT_TRUE(Hidden()) << loadSeconds;
    EXPECT_EQ(text->GetText().find("Building the city "), 0u);
  }
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// A second load while the first one's overlay still shows: one set of dots goes on, stepping
// every 0.1 s through one, two and three, and the first load's fade-out does not uncover it.
TEST_F(LoadingTest, ASecondLoadTakesTheOverlayOver) {
  StepSeconds(1);
  levels->levelLoadedEvent.Raise();  // the first city: the overlay waits one more second
  StepSeconds(0.45);
  levels->startLevelLoadingEvent.Raise();

  std::vector<size_t> dots;  // at each change of the text
  std::string last;
  int changes = 0;
  bool showing = true;
  for (int frame = 0; frame < 72; ++frame) {
    engine->StepFrames(1);
    showing = showing && Showing();
    if (text->GetText() == last) continue;
    last = text->GetText();
    ++changes;
    dots.push_back(last.size() - std::string(LoadingUI::kBuildingText).size());
  }
  EXPECT_TRUE(showing) << "the earlier fade-out came through";
  EXPECT_NEAR(changes, 12, 1) << "one step every 0.1 s";
  for (size_t i = 1; i < dots.size(); ++i) EXPECT_EQ(dots[i], dots[i - 1] % 3 + 1) << i;
}

}  // namespace
}  // namespace cf
