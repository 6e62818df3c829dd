#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "game/abilities/ability_data.h"
#include "startup/game_state.h"

namespace cf::game {

/// Counts the abilities taken in a run: each change of the game state to PLAYING starts the
/// count again. An ability of `startAbilities` counts 0 when first taken, as it was held from the
/// start. Main thread only.
class AbilitiesHolder final : public Component, public IAbilityApplyable {
 public:
  static void Describe(TypeBuilder<AbilitiesHolder>& type);

  void ApplyAbility(const Ref<AbilityData>& ability) override;
  /// Its count, -1 when never taken.
  int32_t GetCurrentAbilityLevel(const Ref<AbilityData>& ability) const;
  bool IsMaxedOut(const Ref<AbilityData>& ability) const;
  std::vector<Ref<AbilityData>> AppliedAbilities() const;
  const std::vector<std::pair<Ref<AbilityData>, int32_t>>& AppliedAbiliesDict() const {
    return appliedAbilities;
  }

  /// Takes once more every listed ability already taken.
  void DebugStackAbility();
  /// Takes the listed ability at `index`, when there is one.
  void DebugAddAbility(int32_t index);

  using AbilityDelegate = Event<Ref<AbilityData>>;
  AbilityDelegate applyAbilityEvent;

  Ref<GameManager> gameManager;  ///< Injected; else the scene's.
  std::vector<Ref<AbilityData>> startAbilities;

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void OnStateChanged(GameManager::GAME_STATE state);
  std::pair<Ref<AbilityData>, int32_t>* Find(const Ref<AbilityData>& ability);
  const std::pair<Ref<AbilityData>, int32_t>* Find(const Ref<AbilityData>& ability) const;

  std::vector<std::pair<Ref<AbilityData>, int32_t>> appliedAbilities;  ///< In order taken.
};

/// Every listed ability (the static data's ABILITY_DATA_KEY list), in list order.
std::vector<Ref<AbilityData>> ListedAbilities();

/// The weighted draw of one slot: each ability of `list` not null, not maxed out in `holder`
/// and of no non-NONE type among `previous` enters `weight` times, scaled by the weight left to
/// it in `previous` (each such use takes 0.5 off that entry). Null when nothing enters. Draws
/// from the engine's generator.
Ref<AbilityData> PickWeightedAbility(const std::vector<Ref<AbilityData>>& list,
                                     std::vector<WeightedAbility>* previous,
                                     const AbilitiesHolder* holder);

/// `list` in a random order: each ability gets a uniform key in [0, 1] and they are sorted by it.
std::vector<Ref<AbilityData>> ShuffleAbilities(std::vector<Ref<AbilityData>> list);

}  // namespace cf::game
