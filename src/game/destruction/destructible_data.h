#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/template.h"
#include "framework/poolable_object.h"

namespace cf::game {

/// The pool item at the root of a template's prototype: what the pool copies. None without one.
Ref<PoolableObject> PooledItem(const Ref<Template>& source);

/// The tuning of one kind of destructible: how much it takes, how long it explodes, burns and
/// spreads its fire, how likely it is pushed or collapses, and what it weighs in the map's
/// progress and coins.
class DestructibleData final : public Asset {
 public:
  static void Describe(TypeBuilder<DestructibleData>& type);

  /// Whether a burned destructible collapses: `destroyProba` against a draw from 0 to 99.
  bool CanDestroy() const;
  /// The pooled item of one of `burnEffects`, drawn from the engine's generator; none when the
  /// list is empty or the drawn template's root is no pool item.
  Ref<PoolableObject> GetRandomBurnEffect() const;

  int32_t hp = 100;
  float explosionTime = 1;                 ///< Seconds of the white flash before it burns.
  float burnTime = 1;                      ///< Seconds of the cooling fade while it burns.
  int32_t flamesCount = 1;                 ///< Flames on its top while it explodes and burns.
  float propagationRadius = 10;            ///< World units the fire spreads around it.
  float propagationTime = 2;               ///< Seconds the spread takes; it has burned when done.
  float extraHitRadiusStep = 0.1f;         ///< Spread gained for each lava hit while it burns.
  float maxExtraHitRadius = 1;             ///< Most spread those hits add.
  int32_t minPropagationFlamesCount = 2;   ///< Flames of the ring, drawn from min (included)
  int32_t maxPropagationFlamesCount = 5;   ///< to max (excluded).
  float destroyProba = 20;                 ///< 0 to 100: chance that it collapses once burned.
  float pushProba = 20;                    ///< 0 to 100: chance that a killing hit pushes it away.
  int32_t destroyCountInc = 1;             ///< Its weight in the map's progress and coins.
  int32_t extraCoins = 0;                  ///< Coins paid on top of its share.
  float extraCoinsScale = 1;               ///< Scale of its coin pop-up.
  bool traverseAfterDie = false;           ///< Lava passes through it once it exploded.
  std::vector<Ref<Template>> burnEffects;  ///< Flame templates, each a pool item at its root.
};

}  // namespace cf::game
