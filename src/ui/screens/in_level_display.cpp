/*
 * Feeds the in-level display from the level, the wallet and the volcano profile. The destruction
 * bar and the pop-up layer act when a level is loaded: the bar moves its subscription to the new
 * map, and the layer prepares that map's coin pop-ups. Coins travel from the wallet's delta event
 * through an observer to the counter, which rereads the full amount and does not add up deltas.
 * The counter also listens to a static refusal event, on which it plays a bump.
 */
#include "ui/screens/in_level_display.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/animation/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "framework/big_number_displayer.h"
#include "framework/coroutine_helper.h"
#include "framework/objects_pool.h"
#include "framework/upgrade_profile.h"
#include "game/destruction/destructible_data.h"
#include "game/destruction/map_manager.h"
#include "game/levels/level_manager.h"
#include "game/levels/volcano_profile_manager.h"
#include "game/volcano/volcano.h"
#include "game/volcano/volcano_data.h"
#include "ui/screens/screen_tweens.h"
#include "ui/widgets/generic_buy_button.h"

namespace cf {

void DestructionProgressUI::Describe(TypeBuilder<DestructionProgressUI>& type) {
  type.Named("UI.DestructionProgressUI")
      .Base<IOCBehaviour>()
      .Field("levelManager", &DestructionProgressUI::levelManager, Dependency{})
      .Field("volcanoProfileManager", &DestructionProgressUI::volcanoProfileManager, Dependency{})
      .Field("progressBar", &DestructionProgressUI::progressBar)
      .Field("progressionText", &DestructionProgressUI::progressionText)
      .Field("bestRectT", &DestructionProgressUI::bestRectT)
      .Field("autoUpdate", &DestructionProgressUI::autoUpdate)
      .Method("UpdateBest", &DestructionProgressUI::UpdateBest)
      .Method("ManualUpdateProgress", &DestructionProgressUI::ManualUpdateProgress);
}

std::string DestructionProgressUI::ProgressText(float progress) {
  // 0.456 becomes 45.6 and shows 46. Because of the rounding, 0.996 already reads 100% although
  // the map is not fully destroyed.
  return fmt::format("{}<size=50%>%</size>", std::lround(progress * 100));
}

void DestructionProgressUI::DOInit() {
  if (levelManager)
    levelManager->levelLoadedEvent.AddOnce(this, &DestructionProgressUI::OnLevelLoaded);
  // The level may have loaded before this subscription; its event would then be missed, so the
  // current map is picked up directly.
  if (levelManager && levelManager->CurrentMapManager()) OnLevelLoaded();
}

void DestructionProgressUI::DoDestroy() {
  if (levelManager)
    levelManager->levelLoadedEvent.Remove(this, &DestructionProgressUI::OnLevelLoaded);
  if (currentMapManager)
    currentMapManager->progressUpdatedEvent.Remove(this, &DestructionProgressUI::OnProgressUpdated);
  // The fill was started through CoroutineHelper, so it is stopped here by its handle.
  manualRoutine.Stop();
}

// Needs a level manager: it is reached from that manager's event or from DOInit after the check.
void DestructionProgressUI::OnLevelLoaded() {
  // Let go of the old map first; its progress would otherwise still drive the bar, and a map
  // loaded again would be subscribed twice.
  if (currentMapManager)
    currentMapManager->progressUpdatedEvent.Remove(this, &DestructionProgressUI::OnProgressUpdated);
  currentMapManager = levelManager->CurrentMapManager();
  if (currentMapManager)
    currentMapManager->progressUpdatedEvent.Add(this, &DestructionProgressUI::OnProgressUpdated);
  if (autoUpdate) UpdateProgress();
  // Done even with `autoUpdate` off, as the marker depends on the saved best and not on the live
  // progress.
  UpdateBest();
}

void DestructionProgressUI::OnProgressUpdated() {
  // The subscription is made whatever the flag says and the flag is tested on each event, so
  // switching it at run time takes effect with the next change.
  if (autoUpdate) UpdateProgress();
}

void DestructionProgressUI::UpdateProgress() {
  UpdateProgress(currentMapManager ? currentMapManager->MapDestructionCoef() : 0.0f);
}

void DestructionProgressUI::UpdateProgress(float progress) {
  if (progressBar) progressBar->SetProgress(progress);
  if (progressionText) progressionText->SetText(ProgressText(progress));
}

void DestructionProgressUI::UpdateBest() {
  if (!bestRectT || !volcanoProfileManager) return;
  const float best = volcanoProfileManager->BestLevel();
  // Exactly 0 counts as no best yet; a marker would otherwise stand at the bar's left end.
  if (best == 0) {
    bestRectT->Owner().SetActive(false);
    return;
  }
  bestRectT->Owner().SetActive(true);
  // Both anchors get the same x, so a best of 0.6 pins the marker at 60% of the parent's width at
  // any bar size. The y anchors stay as they were.
  bestRectT->SetAnchorMin({best, bestRectT->AnchorMin().y});
  bestRectT->SetAnchorMax({best, bestRectT->AnchorMax().y});
}

void DestructionProgressUI::ManualUpdateProgress(float duration) {
  // Read once at the start: the fill heads for this value even if the map changes meanwhile. With
  // 0.8 and t at 0.5 the bar shows 0.4.
  const float progress = currentMapManager ? currentMapManager->MapDestructionCoef() : 0.0f;
  const Ref<DestructionProgressUI> self(this);
  // A second results sequence takes the bar over rather than fighting the first for it.
  manualRoutine.Stop();
  manualRoutine = CoroutineHelper::RepeatUntil(
      [self, progress](float t) {
        if (self) self->UpdateProgress(progress * t);
      },
      duration);
}

void CoinsObserver::Describe(TypeBuilder<CoinsObserver>& type) {
  type.Named("UI.CoinsObserver")
      .Base<Component>()
      .Method("UpdateCoins", &CoinsObserver::UpdateCoins);
}

void ProfileCoinsObserver::Describe(TypeBuilder<ProfileCoinsObserver>& type) {
  type.Named("UI.ProfileCoinsObserver").Base<CoinsObserver>();
}

int32_t ProfileCoinsObserver::Coins() const {
  // Before the first frame `wallet` is still unset, so the shared instance is asked; a counter can
  // therefore read the coins whichever of the two starts first.
  const Ref<UpgradeProfile> profile = wallet ? wallet : UpgradeProfile::Instance();
  // A negative amount shows as 0.
  return profile ? std::max(0, profile->Data().coins) : 0;
}

void ProfileCoinsObserver::OnFirstFrame() {
  // Kept so that OnDestroy unsubscribes from the very wallet subscribed to here.
  wallet = UpgradeProfile::Instance();
  if (wallet) wallet->coinsDeltaEvent.Add(this, &ProfileCoinsObserver::OnCoinsDelta);
}

void ProfileCoinsObserver::OnDestroy() {
  if (wallet) wallet->coinsDeltaEvent.Remove(this, &ProfileCoinsObserver::OnCoinsDelta);
}

// The amount is dropped; listeners call Coins() for the new total.
void ProfileCoinsObserver::OnCoinsDelta(int32_t) { UpdateCoins(); }

void CoinsUI::Describe(TypeBuilder<CoinsUI>& type) {
  type.Named("UI.CoinsUI")
      .Base<Component>()
      .Field("coinsTextSpriteIndex", &CoinsUI::coinsTextSpriteIndex)
      .Field("coinsText", &CoinsUI::coinsText)
      .Field("coinIcon", &CoinsUI::coinIcon)
      .Field("coinsObserver", &CoinsUI::coinsObserver)
      .Field("displayBigNumbers", &CoinsUI::displayBigNumbers);
}

void CoinsUI::OnCreate() {
  coinsTweener = GetComponent<CoinsTweener>();
  GenericBuyButton::NotEnoughCoins().Add(this, &CoinsUI::OnNotEnoughCoins);
}

void CoinsUI::OnDestroy() {
  // The event is static and not owned by this counter, so it must not keep a handler to a
  // destroyed one.
  GenericBuyButton::NotEnoughCoins().Remove(this, &CoinsUI::OnNotEnoughCoins);
}

void CoinsUI::OnFirstFrame() {
  if (coinsObserver) coinsObserver->coinsUpdatedEvent.Add(this, &CoinsUI::OnCoinsUpdated);
  started = true;
  ShowCurrent();
}

void CoinsUI::OnEnable() {
  // The first enabling comes before the first frame and is left to OnFirstFrame. Later ones catch
  // up with changes made while the counter was hidden.
  if (started) ShowCurrent();
}

void CoinsUI::ShowCurrent() {
  // Sets the starting point of the next count, which the untweened path of UpdateCoins does not
  // do.
  prevCoins = coinsObserver ? coinsObserver->Coins() : 0;
  UpdateCoins(false);
}

void CoinsUI::UpdateCoins(bool withTween) {
  const int coins = coinsObserver ? coinsObserver->Coins() : 0;
  if (withTween && coinsTweener) {
    coinsTweener->StartTween(prevCoins, coins);
    // Moved on as soon as the count starts, not when it ends: going 100 to 250 and then to 300,
    // the second count starts from 250 even if the first had not arrived.
    prevCoins = coins;
    return;
  }
  if (!coinsText) return;
  std::string text = displayBigNumbers ? BigNumberDisplayer::Display(coins) : std::to_string(coins);
  // With index 0 and big numbers, 1500 shows as "1.50K<sprite=0>".
  if (coinsTextSpriteIndex >= 0) text += fmt::format("<sprite={}>", coinsTextSpriteIndex);
  coinsText->SetText(std::move(text));
}

Ref<Transform> CoinsUI::CoinIconTransform() const {
  return coinIcon ? Ref<Transform>(coinIcon->GetTransform()) : nullptr;
}

void CoinsUI::OnNotEnoughCoins() {
  const Ref<Transform> self(GetTransform());
  Engine::Current().Static<TweenManager>().KillAll(self.Id());
  // Repeated refusals interrupt each other, so the bump restarts from normal size: up to 1.2 in
  // 0.06 seconds, back in 0.14.
  self->SetLocalScale(glm::vec3(1));
  SequenceHandle sequence = Engine::Current().Static<TweenManager>().Sequence(self.Id());
  sequence.Append(screens::ScreenTweens::ScaleTo(self, glm::vec3(BUMP_SCALE), 0.06f));
  sequence.Append(screens::ScreenTweens::ScaleTo(self, glm::vec3(1), 0.14f));
}

void CoinsPopLayer::Describe(TypeBuilder<CoinsPopLayer>& type) {
  type.Named("UI.CoinsPopLayer")
      .Base<IOCBehaviour>()
      .Field("levelManager", &CoinsPopLayer::levelManager, Dependency{})
      .Field("coinsPopEffectTemplate", &CoinsPopLayer::coinsPopEffectTemplate)
      .Field("count", &CoinsPopLayer::count);
}

void CoinsPopLayer::DOInit() {
  if (levelManager) levelManager->levelLoadedEvent.AddOnce(this, &CoinsPopLayer::OnLevelLoaded);
}

void CoinsPopLayer::DoDestroy() {
  if (levelManager) levelManager->levelLoadedEvent.Remove(this, &CoinsPopLayer::OnLevelLoaded);
}

void CoinsPopLayer::OnLevelLoaded() {
  const Ref<game::MapManager> map = levelManager->CurrentMapManager();
  const Ref<game::Volcano> volcano = levelManager->CurrentVolcano();
  if (!map) return;
  // A template the map already names is kept. Otherwise the choice is written into the map, so
  // that the map and the pool filled below use the same one.
  if (!map->coinsPopEffectTemplate) {
    const Ref<game::VolcanoData> tuning = volcano ? volcano->VolcanoData() : nullptr;
    map->coinsPopEffectTemplate = tuning && tuning->coinsPopEffectTemplate
                                      ? tuning->coinsPopEffectTemplate
                                      : coinsPopEffectTemplate;
  }
  const Ref<PoolableObject> source = game::PooledItem(map->coinsPopEffectTemplate);
  const Ref<ObjectsPool> pool = ObjectsPool::Instance();
  // Cities can share a template; the check keeps a later load from adding another `count` copies
  // for it.
  if (source && pool && !pool->Has(*source))
    pool->Add(*source, count, -1, Ref<Transform>(GetTransform()));
}

}  // namespace cf
