/*
 * Shows the run's ability level with its experience bar, and the wave counter, both driven by
 * events subscribed at the first frame. A plain gain starts one fill of the bar, replacing the
 * fill before it. A passed level goes into a queue that a single routine empties, and `isLevelUp`
 * keeps plain gains off the bar while that routine runs. `lastLevelCoins` links the two paths: it
 * tells the next level-up fill where the bar stands.
 */
#include "ui/screens/run_display.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/animation/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "framework/tween_helper.h"
#include "game/worlds/roguelike_system.h"
#include "startup/injection.h"
#include "ui/screens/screen_tweens.h"

namespace cf {

namespace {
constexpr float kStepSeconds = 0.1f;
constexpr float kLevelBump = 1.3f;

/// The share of the level's span; a level without a span shows full.
float Share(int value, int span) {
  if (span <= 0) return 1;
  // The casts keep the division from truncating: 30 of 120 gives 0.25, not 0. Values past the
  // span, such as 130 of 120, stop at 1.
  return std::clamp(static_cast<float>(value) / static_cast<float>(span), 0.0f, 1.0f);
}
}  // namespace

void LevelUI::Describe(TypeBuilder<LevelUI>& type) {
  type.Named("UI.LevelUI")
      .Base<Component>()
      .ExecutionOrder(1000)
      .Field("abilityXpLevelManager", &LevelUI::abilityXpLevelManager, Dependency{})
      .Field("gameManager", &LevelUI::gameManager, Dependency{})
      .Field("levelText", &LevelUI::levelText)
      .Field("tweenTime", &LevelUI::tweenTime);
}

void LevelUI::OnCreate() { progressBar = GetComponent<ProgressBar>(); }

void LevelUI::OnFirstFrame() {
  World& world = World::Of(Engine::Current());
  // References that were not injected are looked up before the subscriptions below, so both kinds
  // get the same handlers.
  if (!abilityXpLevelManager)
    abilityXpLevelManager = world.FindObjectOfType<game::AbilityXpLevelManager>();
  if (!gameManager) gameManager = world.FindObjectOfType<GameManager>();
  if (gameManager) gameManager->stateChangedEvent.Add(this, &LevelUI::OnStateChanged);
  if (abilityXpLevelManager) {
    abilityXpLevelManager->levelPassedEvent.Add(this, &LevelUI::OnLevelPassed);
    abilityXpLevelManager->coinsUpdatedEvent.Add(this, &LevelUI::OnXpGained);
  }
}

void LevelUI::OnDestroy() {
  if (gameManager) gameManager->stateChangedEvent.RemoveAll(this);
  if (abilityXpLevelManager) {
    abilityXpLevelManager->levelPassedEvent.RemoveAll(this);
    abilityXpLevelManager->coinsUpdatedEvent.RemoveAll(this);
  }
}

void LevelUI::SetLevelText(int level) {
  if (levelText) levelText->SetText(fmt::format("Ability Lv.{}", level + 1));
}

void LevelUI::OnStateChanged(GameManager::GAME_STATE state) {
  if (state != GameManager::GAME_STATE::PLAYING || !abilityXpLevelManager) return;
  // Entering play sets the bar directly, without the fill or the shake.
  if (progressBar) progressBar->ForceProgress(abilityXpLevelManager->Progress());
  SetLevelText(abilityXpLevelManager->Level());
}

void LevelUI::OnXpGained(int32_t prevLevelCoins) {
  // Gains during level-ups are dropped here, since LevelUps reads the current experience for its
  // closing fill.
  if (isLevelUp || !abilityXpLevelManager) return;
  // Two fills running together would both write the bar in each frame.
  coinsUpdateRoutine.Stop();
  // Recorded even when no fill can run, so the next level-up starts from the right amount.
  lastLevelCoins = abilityXpLevelManager->LevelXp();
  if (CanFill())
    coinsUpdateRoutine =
        StartRoutine(Fill(prevLevelCoins, lastLevelCoins, abilityXpLevelManager->TotalLevelXP()));
}

void LevelUI::OnLevelPassed(CoinsLevelUp entry) {
  // Queued before the flag is tested, so a routine already running picks the entry up in its loop.
  pendingLevelUpCoins.push_back(entry);
  if (isLevelUp) return;
  isLevelUp = true;
  StartRoutine(LevelUps(entry));
}

bool LevelUI::CanFill() const {
  if (Owner().IsActiveInHierarchy()) return true;
  Engine::Current().Logger().Warning(Owner().Name() + kInactiveWarning);
  return false;
}

Routine LevelUI::Fill(int prev, int target, int span) {
  const float from = Share(prev, span), to = Share(target, span);
  if (to > from) {
    const Ref<Transform> self(GetTransform());
    TweenManager& tweens = Engine::Current().Static<TweenManager>();
    tweens.KillAll(self.Id(), true);
    tweens.Shake(
        self.Id(), [self] { return self->LocalPosition(); },
        [self](glm::vec3 at) { self->SetLocalPosition(at); }, 0.1f, glm::vec3(20), 200, 360, true);
  }
  const float start = Engine::Current().Time().Time();
  for (;;) {
    // The part of the fill time that has passed: with `tweenTime` 0.5, a bar going from 0.2 to 0.6
    // stands at 0.4 after 0.25 seconds.
    const float c = tweenTime > 0 ? (Engine::Current().Time().Time() - start) / tweenTime : 1.0f;
    if (c > 1) break;
    if (progressBar) progressBar->ForceProgress(from + (to - from) * c);
    co_await NextFrame();
  }
  // The loop ends without drawing the step that overshoots, so the exact target is set here. If
  // the last frame fell at 0.48 of 0.5 seconds, the bar would otherwise stop at 96% of the way.
  if (progressBar) progressBar->ForceProgress(to);
}

// Grows to 1.3 and returns to a scale of one, 0.1 seconds each way; the object's resting scale is
// taken to be one.
void LevelUI::Bump() {
  const Ref<Transform> self(GetTransform());
  screens::ScreenTweens::Pulse(self, glm::vec3(1), kLevelBump, kStepSeconds, kStepSeconds);
}

Routine LevelUI::LevelUps(CoinsLevelUp first) {
  const Ref<game::AbilityXpLevelManager> levels = abilityXpLevelManager;
  while (!pendingLevelUpCoins.empty()) {
    // A copy, not a reference, because pop_front destroys the queued element while the entry is
    // still needed after the waits.
    const CoinsLevelUp entry = pendingLevelUpCoins.front();
    pendingLevelUpCoins.pop_front();
    SetLevelText(entry.level);
    if (CanFill()) {
      // Named before awaiting, as a routine must not be a temporary of the co_await expression.
      Routine fill = Fill(lastLevelCoins, entry.newCoins, entry.levelCoins);
      // Awaited rather than started beside this routine, so the bar is full before it is emptied
      // for the next level.
      co_await std::move(fill);
    }
    co_await Seconds(kStepSeconds);
    if (!levels || !levels->IsMaxLevel(first.level)) {
      if (progressBar) progressBar->ForceProgress(0);
      lastLevelCoins = 0;
    }
    co_await Seconds(kStepSeconds);
    if (entry.newCoins >= first.levelCoins) {
      if (levels && levels->IsMaxLevel(entry.level) && levelText) levelText->SetText("Ability Max");
      Bump();
    }
  }
  if (levels && !levels->IsMaxLevel(first.level) && CanFill()) {
    // One fill from empty shows together all the gains that OnXpGained passed over meanwhile.
    Routine fill = Fill(0, levels->LevelXp(), levels->TotalLevelXP());
    co_await std::move(fill);
  }
  // Cleared after the closing fill, so no plain gain starts a second fill against it.
  isLevelUp = false;
}

void WaveUI::Describe(TypeBuilder<WaveUI>& type) {
  type.Named("UI.WaveUI")
      .Base<Component>()
      .Field("roguelikeSystem", &WaveUI::roguelikeSystem, Dependency{})
      .Field("waveText", &WaveUI::waveText);
}

void WaveUI::OnFirstFrame() {
  if (!roguelikeSystem)
    roguelikeSystem = World::Of(Engine::Current()).FindObjectOfType<game::RoguelikeSystem>();
  if (!roguelikeSystem) return;
  // The first wave and the later ones are drawn alike, as Show reads all it needs from the system
  // and takes no arguments.
  roguelikeSystem->initEvent.Add(this, &WaveUI::Show);
  roguelikeSystem->nextLevelEvent.Add(this, &WaveUI::Show);
}

void WaveUI::OnDestroy() {
  if (roguelikeSystem) {
    roguelikeSystem->initEvent.Remove(this, &WaveUI::Show);
    roguelikeSystem->nextLevelEvent.Remove(this, &WaveUI::Show);
  }
}

// Runs only from the system's own events, so `roguelikeSystem` is set here and needs no test. The
// index counts from zero: index 1 with a maximum of 5 reads "2/5".
void WaveUI::Show() {
  if (!waveText) return;
  TweenHelper::BumpTween(waveText->GetTransform(), 1.5f);
  waveText->SetText(
      fmt::format("{}/{}", roguelikeSystem->LevelIndex() + 1, roguelikeSystem->MaxLevel()));
}

}  // namespace cf
