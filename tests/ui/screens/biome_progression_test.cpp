// The biome's row of pictograms at each game over, the travel popup, and the destruction text.

#include "ui/screens/biome_progression.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/canvas.h"
#include "game/game_over/game_over_manager.h"
#include "game/levels/level_manager.h"
#include "game/levels/volcano_profile_manager.h"
#include "screens_fixture.h"
#include "ui/screens/in_level_display.h"

namespace cf {
namespace {

using STATE = ProgressionStepPictoUi::PICT_STATE;

// The components find their parts by path, so an object renamed here has to be renamed in those
// strings too. The picture of the next biome, `Next`, is a sibling of `Cities` and not one of its
// children, so it does not count among the city pictograms.
constexpr const char* kRow = R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "Game.VolcanoProfileManager"},
    {"type": "Game.LevelManager", "volcanoLevelDatas": ["cities/town", "cities/port"],
     "volcanoBiomeDatas": ["biomes/plain"]},
    {"type": "Game.GameOverManager"}]},
  {"name": "Routines", "components": [{"type": "Framework.Utils.CoroutineHelper"}]},
  {"name": "Canvas", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Canvas"}],
   "children": [
    {"name": "Row", "components": [{"type": "Engine.RectTransform"},
      {"type": "UI.BiomeProgressionUI", "ProgressionStepPictoTemplate": "templates/ui/progression_step",
       "nextBiomeStepPicto": "Canvas/Row/Next", "cityPictContainer": "Canvas/Row/Cities"}],
     "children": [
      {"name": "Cities", "components": [{"type": "Engine.RectTransform"}]},
      {"template": "templates/ui/progression_step", "name": "Next"}]},
    {"name": "Popup", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.CanvasGroup"},
      {"type": "UI.UnlockPopupUI", "goUnlockButton": "Canvas/Popup/Go", "cancelUnlockButton": "Canvas/Popup/Stay",
       "newCityTitle": "Canvas/Popup/Title"}],
     "children": [
      {"name": "Title", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]},
      {"name": "Go", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image"},
        {"type": "Engine.Button"}, {"type": "Engine.Animator", "controller": "animations/ui/button"},
        {"type": "UI.AnimButton"}],
       "children": [{"name": "ShineMask", "components": [{"type": "Engine.RectTransform"}],
         "children": [{"name": "Shine", "components": [{"type": "Engine.RectTransform"}]}]}]},
      {"name": "Stay", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image"},
        {"type": "Engine.Button"}, {"type": "Engine.Animator", "controller": "animations/ui/button"},
        {"type": "UI.AnimButton"}],
       "children": [{"name": "ShineMask", "components": [{"type": "Engine.RectTransform"}],
         "children": [{"name": "Shine", "components": [{"type": "Engine.RectTransform"}]}]}]}]}]}]})";

// The biome and its cities are registered before the scene opens, because the level manager in
// `kRow` names them by path. The two city scenes have the same content, so the tests hold
// whichever city is drawn first.
class BiomeRowTest : public test::ScreensGame {
 protected:
  BiomeRowTest() {
    biome = AddBiome("biomes/plain", 3);
    // Both are named alike, whichever the level manager draws to come next.
    AddCity("cities/town", "town")->cityName = "Port Ash";
    AddCity("cities/port", "port")->cityName = "Port Ash";
    for (const char* city : {"town", "port"})
      scenes[city] = "{\"objects\": [" + VolcanoText() + ", " + MapText(1, 1) + "]}";
    Open(kRow);
    Find<game::LevelManager>("Managers")->MainMenu();  // chooses the biome and the cities
    engine->StepFrames(2);
    row = Find<BiomeProgressionUI>("Row");
    gameOver = Find<game::GameOverManager>("Managers");
  }
  /// The game over of the city `won` of the biome (from 0), with `levelCount` cities in it.
  void WinCity(int won, int levelCount) {
    // No city is played here: the counts are written straight into the biome and the event is
    // raised by hand. They have to be set before the event, since the row takes its states from
    // them during the raise.
    biome->levelCount = levelCount;
    biome->currentLevel = won;
    gameOver->gameOverTriggeredEvent.Raise();
  }
  std::vector<STATE> States(size_t count) {
    std::vector<STATE> states;
    // `at` throws when the row has fewer than `count` pictograms, so a row that is too short fails
    // the test instead of being read past its end.
    for (size_t i = 0; i < count; ++i)
      states.push_back(row->progressionStepPictos.at(i)->CurrentState());
    return states;
  }

  Ref<game::BiomeData> biome;
  Ref<BiomeProgressionUI> row;
  Ref<game::GameOverManager> gameOver;
};

TEST_F(BiomeRowTest, MarksTheCitiesWonAndStepsToTheNext) {
  // Winning city 0 of 3 selects the first pictogram as done; the step moves the selection to the
  // second and the next biome stays locked. Winning city 2 of 3 leaves no city to step to, so the
  // selection leaves the row and goes to the next biome's pictogram.
  const struct {
    int won;
    std::vector<STATE> atGameOver, afterStep;
    STATE next;
  } cases[] = {
      {0,
       {STATE::DONE_SELECTED, STATE::UNLOCKED_NOT_SELECTED, STATE::UNLOCKED_NOT_SELECTED},
       {STATE::DONE_NOT_SELECTED, STATE::UNLOCKED_SELECTED, STATE::UNLOCKED_NOT_SELECTED},
       STATE::LOCKED},
      {2,
       {STATE::DONE_NOT_SELECTED, STATE::DONE_NOT_SELECTED, STATE::DONE_SELECTED},
       {STATE::DONE_NOT_SELECTED, STATE::DONE_NOT_SELECTED, STATE::DONE_NOT_SELECTED},
       STATE::UNLOCKED_SELECTED},
  };
  for (const auto& c : cases) {
    WinCity(c.won, 3);
    ASSERT_EQ(row->progressionStepPictos.size(), 3u);
    EXPECT_EQ(States(3), c.atGameOver) << c.won;
    row->NextLevelAnimation();
    EXPECT_EQ(States(3), c.afterStep) << c.won;
    EXPECT_EQ(row->nextBiomeStepPicto->CurrentState(), c.next) << c.won;
  }
}

TEST_F(BiomeRowTest, KeepsTheLongestRowAndUpdatesOnlyTheBiomesCities) {
  // The first game over leaves three pictograms done and the fourth done and selected. The second,
  // with two cities, rewrites just the first two, so the last two keep their old states and two
  // pictograms count as selected at once.
  WinCity(3, 4);
  WinCity(0, 2);
  ASSERT_EQ(row->progressionStepPictos.size(), 4u) << "the row never shrinks";
  EXPECT_EQ(States(4), (std::vector<STATE>{STATE::DONE_SELECTED, STATE::UNLOCKED_NOT_SELECTED,
                                           STATE::DONE_NOT_SELECTED, STATE::DONE_SELECTED}));
  engine->StepFrames(20);
  // The animator draws the state: the won city's tick shows, the locks are gone.
  const auto shows = [](const Ref<ProgressionStepPictoUi>& picto, const char* part) {
    return picto->GetTransform().Find(part)->Owner().IsActiveSelf();
  };
  EXPECT_TRUE(shows(row->progressionStepPictos[0], "Check"));
  EXPECT_FALSE(shows(row->progressionStepPictos[1], "Lock"));
  EXPECT_FALSE(shows(row->progressionStepPictos[1], "Check"));
  EXPECT_TRUE(shows(row->nextBiomeStepPicto, "Lock"));
  // The state is stored before the lookup that throws, which is why the bad value 5 can still be
  // read back afterwards.
  EXPECT_THROW(row->progressionStepPictos[0]->SetState(static_cast<STATE>(5)), std::out_of_range);
  EXPECT_EQ(static_cast<int>(row->progressionStepPictos[0]->CurrentState()), 5);
}

TEST_F(BiomeRowTest, TravelPopupNamesTheNextCityAndMovesOnOncePerShowing) {
  Ref<UnlockPopupUI> popup = Find<UnlockPopupUI>("Popup");
  Ref<VolcanoProfileManager> profile = Find<VolcanoProfileManager>("Managers");
  popup->Display(true);
  EXPECT_EQ(Find<Text>("Title")->GetText(), "Travel to Port Ash?");
  EXPECT_FALSE(popup->unlockPopup->BlocksRaycasts()) << "no touches while it fades in";
  StepSeconds(0.3);
  EXPECT_TRUE(popup->unlockPopup->BlocksRaycasts());
  int unlocks = 0;
  popup->unlockEvent.Add(this, [&] { ++unlocks; });
  // Both presses come without a frame between them, so the popup has to refuse the second by
  // itself and cannot rely on the fade-out to block it. The level goes from 0 to 1, not to 2.
  popup->goUnlockButton->clickEvent.Invoke();
  popup->goUnlockButton->clickEvent.Invoke();
  EXPECT_EQ(profile->Level(), 1) << "a second press skips no city";
  EXPECT_EQ(unlocks, 1);
  StepSeconds(0.3);
  EXPECT_LT(popup->unlockPopup->Alpha(), 0.01f);
  EXPECT_FALSE(popup->unlockPopup->BlocksRaycasts());

  // Shown a second time, the popup takes presses again. The level stays at the 1 reached above.
  popup->Display(true);
  StepSeconds(0.3);
  popup->cancelUnlockButton->clickEvent.Invoke();
  EXPECT_EQ(profile->Level(), 1) << "cancel only closes it";
}

TEST(DestructionProgressText, RoundsToWholePercentsWithAHalfSizeSign) {
  // 0.125 is exact in binary, so 12.5 is a true half and shows that halves round up to 13, where
  // rounding to even would give 12. 0.996 already reads as 100 before the destruction is complete.
  const struct {
    float progress;
    const char* text;
  } cases[] = {{0, "0"}, {0.456f, "46"}, {0.125f, "13"}, {0.996f, "100"}, {1, "100"}};
  for (auto [progress, text] : cases)
    EXPECT_EQ(DestructionProgressUI::ProgressText(progress),
              std::string(text) + "<size=50%>%</size>");
}

}  // namespace
}  // namespace cf
