/*
 * Plays the results as a coroutine and handles the buttons that leave them. The game-over event
 * starts the sequence, which reads the outcome from the game-over manager once and then works
 * through timed steps, ending with the buttons. The buttons lead either to claiming the rewards or
 * to the next city, and both ways share the `leaving` flag, so the first press wins until another
 * game over clears it.
 */
#include "ui/screens/game_over_ui.h"

#include <cstdint>
#include <limits>

#include "engine/animation/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "framework/tween_helper.h"
#include "game/game_over/game_over_manager.h"
#include "game/levels/level_manager.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"

namespace cf {

namespace {
constexpr float kPopStart = 0.1f;  ///< The scale a badge pops from.
constexpr float kPopPeak = 1.3f;

/// The sequence's pauses: the tuning's, or its defaults without one.
struct Waits {
  explicit Waits(const Ref<GameOverUIData>& data) {
    // Without tuning data the member initializers below stand.
    if (!data) return;
    progress = data->waitProgress;
    beatBest = data->waitBeatBest;
    progressEarned = data->waitProgressEarned;
    totalEarned = data->waitTotalEarned;
    newCityUnlocked = data->waitNewCityUnlocked;
    nextLevelAnimation = data->waitNextLevelAnimation;
  }
  float progress = 1;
  float beatBest = 0.5f;
  float progressEarned = 1.5f;
  float totalEarned = 1.5f;
  float newCityUnlocked = 0.5f;
  float nextLevelAnimation = 0.7f;
};
}  // namespace

void GameOverUI::Describe(TypeBuilder<GameOverUI>& type) {
  type.Named("UI.GameOverUI")
      .Base<IOCBehaviour>()
      .Field("earnedCoinsText", &GameOverUI::earnedCoinsText)
      .Field("extraCoinsText", &GameOverUI::extraCoinsText)
      .Field("totalCoinsText", &GameOverUI::totalCoinsText)
      .Field("destructionProgressUI", &GameOverUI::destructionProgressUI)
      .Field("newRecordRect", &GameOverUI::newRecordRect)
      .Field("claimButton", &GameOverUI::claimButton)
      .Field("newCityButton", &GameOverUI::newCityButton)
      .Field("cancelButton", &GameOverUI::cancelButton)
      .Field("claimButtonTweener", &GameOverUI::claimButtonTweener)
      .Field("gameOverUIData", &GameOverUI::gameOverUIData)
      .Field("newCityRect", &GameOverUI::newCityRect)
      .Field("biomeProgressionUI", &GameOverUI::biomeProgressionUI)
      .Field("gameOverManager", &GameOverUI::gameOverManager, Dependency{})
      .Field("levelManager", &GameOverUI::levelManager, Dependency{})
      .Field("nextCityTrigger", &GameOverUI::nextCityTrigger)
      .Method("ClaimAndReplay", &GameOverUI::ClaimAndReplay);
}

void GameOverUI::DOInit() {
  if (gameOverManager)
    gameOverManager->gameOverTriggeredEvent.AddOnce(this, &GameOverUI::OnGameOver);
  SetScale(newRecordRect, 0);
  // This object holds the buttons, so scale 0 keeps them out of sight until the sequence pops it.
  SetScale(claimButtonTweener, 0);
  if (claimButton) claimButton->clickEvent.AddListener(this, &GameOverUI::ClaimAndReplay);
  if (newCityButton) newCityButton->clickEvent.AddListener(this, &GameOverUI::OnNewCity);
  if (cancelButton) cancelButton->clickEvent.AddListener(this, &GameOverUI::ClaimAndReplay);
}

void GameOverUI::DoDestroy() {
  if (gameOverManager)
    gameOverManager->gameOverTriggeredEvent.Remove(this, &GameOverUI::OnGameOver);
  for (const Ref<AnimButton>& button : {claimButton, newCityButton, cancelButton})
    if (button) button->clickEvent.RemoveListeners(this);
}

void GameOverUI::SetScale(const Ref<Transform>& target, float scale) {
  if (!target) return;
  // A running tween would overwrite the scale set here on its next step.
  Engine::Current().Static<TweenManager>().KillAll(target.Id());
  target->SetLocalScale(glm::vec3(scale));
}

void GameOverUI::Pop(const Ref<Transform>& badge) {
  if (!badge) return;
  SetScale(badge, kPopStart);
  TweenHelper::BumpTween(*badge, 1, kPopPeak);
}

void GameOverUI::OnGameOver() {
  // Cleared for each new result; otherwise the buttons would stay dead after the first city left.
  leaving = false;
  // A second game over starts the sequence again; the counters follow the latest.
  resultsRoutine.Stop();
  resultsRoutine = StartRoutine(Results());
}

// With the default waits and no badge the buttons come after 1 + 1.5 + 1.5 + 1.5 = 5.5 seconds;
// either badge adds 0.5.
Routine GameOverUI::Results() {
  // The waits and the results are copied into locals before the first pause, so a change in the
  // manager or the tuning midway cannot make the counters disagree.
  const Waits waits(gameOverUIData);
  const int earned = gameOverManager ? gameOverManager->CoinsEarned() : 0;
  const int extra = gameOverManager ? gameOverManager->ExtraCoins() : 0;
  const bool beatBest = gameOverManager && gameOverManager->BeatBest();
  const bool newCity = gameOverManager && gameOverManager->NewCityUnlocked();
  // Added in 64 bits because the sum of two ints can overflow: 2,000,000,000 + 500,000,000 is
  // clamped to 2,147,483,647 instead of wrapping.
  const int64_t wide = int64_t{earned} + extra;
  const int total = static_cast<int>(
      std::clamp<int64_t>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  for (const Ref<AnimButton>& button : {claimButton, newCityButton, cancelButton})
    if (button) button->Owner().SetActive(false);

  // Everything is put back to its starting look, since a repeated game over may find badges and
  // counters left from the last run.
  SetScale(newRecordRect, 0);
  SetScale(claimButtonTweener, 0);
  SetScale(newCityRect, 0);
  if (destructionProgressUI) destructionProgressUI->ManualUpdateProgress(1);
  for (const Ref<CoinsTweener>& counter : {earnedCoinsText, extraCoinsText, totalCoinsText})
    if (counter) counter->ForceUpdateText(0);
  co_await Seconds(waits.progress);

  // A new city takes precedence over a record, so at most one badge pops in a run.
  if (beatBest && !newCity) {
    Pop(newRecordRect);
    co_await Seconds(waits.beatBest);
  }
  if (earnedCoinsText) earnedCoinsText->StartTween(0, earned);
  co_await Seconds(waits.progressEarned);
  if (extraCoinsText) extraCoinsText->StartTween(0, extra);
  // The same pause serves the earned and the extra coins.
  co_await Seconds(waits.progressEarned);
  if (totalCoinsText) totalCoinsText->StartTween(0, total);
  co_await Seconds(waits.totalEarned);
  if (newCity) {
    Pop(newCityRect);
    co_await Seconds(waits.newCityUnlocked);
  }
  // Either the claim button alone or the new-city and cancel pair is switched on. This comes
  // before the pop, so that the holder grows with the right buttons in it.
  if (claimButton) claimButton->Owner().SetActive(!newCity);
  if (newCityButton) newCityButton->Owner().SetActive(newCity);
  if (cancelButton) cancelButton->Owner().SetActive(newCity);
  Pop(claimButtonTweener);
}

void GameOverUI::OnNewCity() {
  if (leaving) return;
  leaving = true;
  // The rest needs a pause for the row's animation, which a plain click handler cannot await.
  StartRoutine(NextCity());
}

Routine GameOverUI::NextCity() {
  if (biomeProgressionUI) biomeProgressionUI->NextLevelAnimation();
  // Only the one number is kept across the pause, not the tuning.
  const float wait = Waits(gameOverUIData).nextLevelAnimation;
  co_await Seconds(wait);
  Ref<GameFlow> flow = GameFlow::Instance();
  // What the trigger leads to moves the saved game on: doing it here too would skip a city.
  if (!nextCityTrigger.empty()) {
    if (flow) flow->SetTrigger(nextCityTrigger);
    co_return;
  }
  // The saved level moves on before the trigger, so that whatever the flow does in answer already
  // finds the next city.
  if (levelManager) levelManager->IncrementLevel();
  if (flow) flow->SetTrigger(GameFlowParameters::OnContinue);
}

void GameOverUI::ClaimAndReplay() {
  if (leaving) return;
  // Set before the trigger and the claim, so that a second press, or cancel after new city, cannot
  // pay the rewards twice.
  leaving = true;
  if (Ref<GameFlow> flow = GameFlow::Instance()) flow->SetTrigger(GameFlowParameters::OnContinue);
  if (gameOverManager) gameOverManager->ClaimRewards();
}

}  // namespace cf
