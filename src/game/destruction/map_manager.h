#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "game/destruction/coins_pop_effect.h"
#include "game/destruction/destructible.h"
#include "startup/injection.h"

namespace cf {
class CamManager;
}

namespace cf::game {

/// The bookkeeping of one city: it weighs every destructible below it, turns what has burned or
/// been pushed into the city's destruction progress (0 to 1, full at the city's win percentage)
/// and the completion of its targets, pays each one's share of the city's coins into the coin
/// wallet at once with a pop-up, and zooms the camera onto a target that explodes. Each
/// destructible counts once. The level manager finds it in the loaded city scene; it needs
/// nothing from it beyond the city's two figures below. Main thread only.
class MapManager final : public IOCBehaviour {
 public:
  using MapManagerDelegate = Event<>;

  static void Describe(TypeBuilder<MapManager>& type);

  /// Destroyed weight over the weight that counts as everything, within [0, 1].
  float MapDestructionCoef() const;
  /// Destroyed target weight over all target weight; 0 for a city without targets.
  float CompletionCoef() const;
  int32_t ExtraCoins() const { return extraCoins; }
  const std::vector<Ref<Destructible>>& Destructibles() const { return destructibles; }
  int32_t TotalDestructibleCount() const { return totalDestructibleCount; }
  int32_t TargetDestructibleCount() const { return targetDestructibleCount; }

  void RegisterDestructibles();
  void UnregisterDestructibles();

  /// Raised after each destroyed destructible has been counted and paid.
  MapManagerDelegate progressUpdatedEvent;

  // The city being played: what its record says, set by scene data or by the level manager
  // before the map's first frame.
  float winPercentage = 100;            ///< 0 to 100: the share of the weight that is all of it.
  int32_t fullProgressCoinsEarned = 0;  ///< Coins paid out over a fully destroyed city.
  /// The pop-up of paid coins, a template with a CoinsPopEffect at its root, from the volcano's
  /// tuning; without one only extra coins are paid.
  Ref<Template> coinsPopEffectTemplate;
  Ref<CamManager> camManager;
  /// Every destructible below the map, in hierarchy order; gathered when the city is authored.
  std::vector<Ref<Destructible>> destructibles;

 protected:
  void OnAuthor() override;
  void DOInit() override;
  void DoDestroy() override { UnregisterDestructibles(); }

 private:
  void OnDestructibleStateChanged(Destructible& destructible,
                                  Destructible::DESTRUCTIBLE_STATE state);
  void CountDestroyed(Destructible& destructible);

  int32_t destroyedCount = 0;
  int32_t targetDestroyedCount = 0;
  int32_t totalDestructibleCount = 0;
  int32_t targetDestructibleCount = 0;
  int32_t extraCoins = 0;
};

}  // namespace cf::game
