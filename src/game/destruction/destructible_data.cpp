#include "game/destruction/destructible_data.h"

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"

namespace cf::game {

void DestructibleData::Describe(TypeBuilder<DestructibleData>& type) {
  type.Named("Game.DestructibleData")
      .Base<Asset>()
      .Field("hp", &DestructibleData::hp)
      .Field("explosionTime", &DestructibleData::explosionTime)
      .Field("burnTime", &DestructibleData::burnTime)
      .Field("flamesCount", &DestructibleData::flamesCount)
      .Field("propagationRadius", &DestructibleData::propagationRadius)
      .Field("propagationTime", &DestructibleData::propagationTime)
      .Field("extraHitRadiusStep", &DestructibleData::extraHitRadiusStep)
      .Field("maxExtraHitRadius", &DestructibleData::maxExtraHitRadius)
      .Field("minPropagationFlamesCount", &DestructibleData::minPropagationFlamesCount)
      .Field("maxPropagationFlamesCount", &DestructibleData::maxPropagationFlamesCount)
      .Field("destroyProba", &DestructibleData::destroyProba)
      .Field("pushProba", &DestructibleData::pushProba)
      .Field("destroyCountInc", &DestructibleData::destroyCountInc)
      .Field("extraCoins", &DestructibleData::extraCoins)
      .Field("extraCoinsScale", &DestructibleData::extraCoinsScale)
      .Field("traverseAfterDie", &DestructibleData::traverseAfterDie)
      .Field("burnEffects", &DestructibleData::burnEffects);
}

Ref<PoolableObject> PooledItem(const Ref<Template>& source) {
  const Template* live = source.Get();
  const Ref<SceneObject> root = live ? live->Root() : nullptr;
  return root ? root->GetComponent<PoolableObject>() : nullptr;
}

bool DestructibleData::CanDestroy() const {
  return destroyProba > static_cast<float>(Engine::Current().Rand().Range(0, 100));
}

Ref<PoolableObject> DestructibleData::GetRandomBurnEffect() const {
  if (burnEffects.empty()) return nullptr;
  const int index = Engine::Current().Rand().Range(0, static_cast<int>(burnEffects.size()));
  return PooledItem(burnEffects[static_cast<size_t>(index)]);
}

}  // namespace cf::game
