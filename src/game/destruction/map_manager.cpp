#include "game/destruction/map_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "framework/objects_pool.h"
#include "framework/upgrade_profile.h"
#include "game/camera/cam_manager.h"

namespace cf::game {

using DESTRUCTIBLE_STATE = Destructible::DESTRUCTIBLE_STATE;

void MapManager::Describe(TypeBuilder<MapManager>& type) {
  type.Named("Game.MapManager")
      .Base<IOCBehaviour>()
      .Field("winPercentage", &MapManager::winPercentage)
      .Field("fullProgressCoinsEarned", &MapManager::fullProgressCoinsEarned)
      .Field("coinsPopEffectTemplate", &MapManager::coinsPopEffectTemplate)
      .Field("camManager", &MapManager::camManager)
      .Field("destructibles", &MapManager::destructibles)
      .Method("RegisterDestructibles", &MapManager::RegisterDestructibles)
      .Method("UnregisterDestructibles", &MapManager::UnregisterDestructibles);
}

float MapManager::MapDestructionCoef() const {
  if (totalDestructibleCount == 0) return 0;
  return std::clamp(static_cast<float>(destroyedCount) / static_cast<float>(totalDestructibleCount),
                    0.0f, 1.0f);
}

float MapManager::CompletionCoef() const {
  if (targetDestructibleCount == 0) return 0;
  return static_cast<float>(targetDestroyedCount) / static_cast<float>(targetDestructibleCount);
}

void MapManager::OnAuthor() {
  if (destructibles.empty()) destructibles = Owner().GetComponentsInChildren<Destructible>(true);
}

void MapManager::DOInit() {
  RegisterDestructibles();
  int32_t total = 0;
  for (const Ref<Destructible>& destructible : destructibles) {
    if (!destructible) continue;
    const int32_t weight = destructible->Data()->destroyCountInc;
    total += weight;
    if (destructible->IsTarget) targetDestructibleCount += weight;
  }
  // Single precision, as the city's figures have always been scaled. A city whose scaled weight
  // comes to nothing counts one, so that every share of its coins stays a number.
  totalDestructibleCount = static_cast<int32_t>(winPercentage / 100 * static_cast<float>(total));
  totalDestructibleCount = std::max(totalDestructibleCount, 1);
}

void MapManager::RegisterDestructibles() {
  for (const Ref<Destructible>& destructible : destructibles)
    if (destructible)
      destructible->stateChangedEvent.Add(this, &MapManager::OnDestructibleStateChanged);
}

void MapManager::UnregisterDestructibles() {
  for (const Ref<Destructible>& destructible : destructibles)
    if (destructible)
      destructible->stateChangedEvent.Remove(this, &MapManager::OnDestructibleStateChanged);
}

void MapManager::OnDestructibleStateChanged(Destructible& destructible, DESTRUCTIBLE_STATE state) {
  if (state == DESTRUCTIBLE_STATE::EXPLODE) {
    if (destructible.IsTarget && camManager) camManager->ZoomOnTarget(destructible.GetTransform());
  } else if (state == DESTRUCTIBLE_STATE::BURNED || state == DESTRUCTIBLE_STATE::PUSHED) {
    CountDestroyed(destructible);
  }
}

void MapManager::CountDestroyed(Destructible& destructible) {
  const DestructibleData& data = *destructible.Data();
  int32_t amount = data.extraCoins;
  if (coinsPopEffectTemplate && data.destroyCountInc > 0) {
    const int32_t share = static_cast<int32_t>(static_cast<float>(data.destroyCountInc) /
                                               static_cast<float>(totalDestructibleCount) *
                                               static_cast<float>(fullProgressCoinsEarned));
    const Ref<PoolableObject> source = PooledItem(coinsPopEffectTemplate);
    Ref<ObjectsPool> pool = ObjectsPool::Instance();
    Ref<PoolableObject> pooled = source && pool ? pool->GetAvailable(*source, true, -1) : nullptr;
    Ref<CoinsPopEffect> popUp = pooled.As<CoinsPopEffect>();
    if (!popUp)
      throw std::logic_error(LogName() + ": the coin pop-up template gave no CoinsPopEffect");
    popUp->Pop(data.extraCoins + share, destructible);
    popUp->GetTransform().SetLocalScale(glm::vec3(1) * data.extraCoinsScale);
    amount = share + data.extraCoins;
  }
  if (Ref<UpgradeProfile> wallet = UpgradeProfile::Instance()) wallet->AddCoins(amount, true);
  extraCoins += data.extraCoins;
  destroyedCount += data.destroyCountInc;
  if (destructible.IsTarget) targetDestroyedCount += data.destroyCountInc;
  destructible.stateChangedEvent.Remove(this, &MapManager::OnDestructibleStateChanged);
  if (progressUpdatedEvent.HasSubscribers()) progressUpdatedEvent.Raise();
}

}  // namespace cf::game
