/*
 * Counts how often each ability was taken and draws abilities by weight. ApplyAbility announces an
 * ability and then counts it in a list that is emptied when play starts. IsMaxedOut reads those
 * counts, and the weighted draw uses it to leave out abilities at their limit. The draw also
 * lowers the weights in the caller's `previous` list, so successive draws with the same list
 * influence each other.
 */
#include "game/abilities/abilities_holder.h"

#include <algorithm>

#include "framework/static_data_manager.h"
#include "startup/injection.h"

namespace cf::game {

void AbilitiesHolder::Describe(TypeBuilder<AbilitiesHolder>& type) {
  type.Named("Game.AbilitiesHolder")
      .Base<Component>()
      .Mark(IOCExpose{})
      .Field("gameManager", &AbilitiesHolder::gameManager, Dependency{})
      .Field("startAbilities", &AbilitiesHolder::startAbilities)
      .Method("DebugStackAbility", &AbilitiesHolder::DebugStackAbility)
      .Method("DebugAddAbility", &AbilitiesHolder::DebugAddAbility);
}

void AbilitiesHolder::OnFirstFrame() {
  // The scene is searched only when injection has left the field empty.
  if (!gameManager) gameManager = World::Of(Engine::Current()).FindObjectOfType<GameManager>();
  if (gameManager) gameManager->stateChangedEvent.Add(this, &AbilitiesHolder::OnStateChanged);
}

void AbilitiesHolder::OnDestroy() {
  // Undoes the subscription of OnFirstFrame; without it the event would go on calling a destroyed
  // component.
  if (gameManager) gameManager->stateChangedEvent.RemoveAll(this);
}

void AbilitiesHolder::OnStateChanged(GameManager::GAME_STATE state) {
  if (state == GameManager::GAME_STATE::PLAYING) appliedAbilities.clear();
}

std::pair<Ref<AbilityData>, int32_t>* AbilitiesHolder::Find(const Ref<AbilityData>& ability) {
  for (auto& entry : appliedAbilities)
    if (entry.first == ability) return &entry;
  return nullptr;
}

const std::pair<Ref<AbilityData>, int32_t>* AbilitiesHolder::Find(
    const Ref<AbilityData>& ability) const {
  for (const auto& entry : appliedAbilities)
    if (entry.first == ability) return &entry;
  return nullptr;
}

void AbilitiesHolder::ApplyAbility(const Ref<AbilityData>& ability) {
  // Raised before the count changes, so a handler that asks for the level sees the old one, which
  // is -1 on a first take.
  applyAbilityEvent.Raise(ability);
  if (auto* entry = Find(ability)) {
    ++entry->second;
    return;
  }
  const bool heldFromStart =
      std::find(startAbilities.begin(), startAbilities.end(), ability) != startAbilities.end();
  // After three takes a start ability counts 2 and any other counts 3.
  appliedAbilities.emplace_back(ability, heldFromStart ? 0 : 1);
}

int32_t AbilitiesHolder::GetCurrentAbilityLevel(const Ref<AbilityData>& ability) const {
  const auto* entry = Find(ability);
  return entry ? entry->second : -1;
}

bool AbilitiesHolder::IsMaxedOut(const Ref<AbilityData>& ability) const {
  const auto* entry = Find(ability);
  // With levelMax 3 an ordinary ability is full after its third take, a start ability after its
  // fourth. One without an entry is not full, whatever its limit.
  return ability && ability->levelMax > 0 && entry && entry->second >= ability->levelMax;
}

std::vector<Ref<AbilityData>> AbilitiesHolder::AppliedAbilities() const {
  std::vector<Ref<AbilityData>> abilities;
  for (const auto& entry : appliedAbilities) abilities.push_back(entry.first);
  return abilities;
}

void AbilitiesHolder::DebugStackAbility() {
  for (const Ref<AbilityData>& ability : ListedAbilities())
    if (ability && Find(ability)) ApplyAbility(ability);
}

void AbilitiesHolder::DebugAddAbility(int32_t index) {
  const std::vector<Ref<AbilityData>> listed = ListedAbilities();
  if (index >= 0 && static_cast<size_t>(index) < listed.size() &&
      listed[static_cast<size_t>(index)])
    ApplyAbility(listed[static_cast<size_t>(index)]);
}

std::vector<Ref<AbilityData>> ListedAbilities() {
  Ref<StaticDataManager> statics = StaticDataManager::Instance();
  if (!statics) return {};
  // A missing list becomes an empty one, so callers can loop without a check.
  return statics->GetAssets<AbilityData>(AbilityData::ABILITY_DATA_KEY)
      .value_or(std::vector<Ref<AbilityData>>{});
}

Ref<AbilityData> PickWeightedAbility(const std::vector<Ref<AbilityData>>& list,
                                     std::vector<WeightedAbility>* previous,
                                     const AbilitiesHolder* holder) {
  std::vector<AbilityType> excluded;
  // An ability in `previous` with a type other than NONE also excludes itself through that type,
  // so only abilities of type NONE can reach the weight reduction below.
  if (previous)
    for (const WeightedAbility& shown : *previous)
      if (shown.abilityData && shown.abilityData->abilityType != AbilityType::NONE)
        excluded.push_back(shown.abilityData->abilityType);
  std::vector<Ref<AbilityData>> candidates;
  for (const Ref<AbilityData>& ability : list) {
    if (!ability || (holder && holder->IsMaxedOut(ability))) continue;
    if (std::find(excluded.begin(), excluded.end(), ability->abilityType) != excluded.end())
      continue;
    float factor = 1;
    if (previous) {
      auto shown =
          std::find_if(previous->begin(), previous->end(),
                       [&](const WeightedAbility& entry) { return entry.abilityData == ability; });
      if (shown != previous->end()) {
        factor = shown->weight;
        // The reduction applies as soon as the ability is considered, whether or not it is drawn.
        // With 1 left and an authored weight of 4 it enters 4 times, then 2, then not at all.
        shown->weight = std::max(0.0f, shown->weight - 0.5f);
      }
    }
    // Held to a sane count: a huge authored weight must not exhaust memory.
    const float entries = std::clamp(factor * static_cast<float>(ability->weight), 0.0f, 10000.0f);
    // The cast drops the fraction: a factor of 0.5 on weight 3 gives 1.5 and thus one entry, and
    // on weight 1 it gives none.
    for (int i = 0; i < static_cast<int>(entries); ++i) candidates.push_back(ability);
  }
  if (candidates.empty()) return nullptr;
  // Each copy takes one index of the draw, so an ability with three copies among four candidates
  // holds three of the four.
  return candidates[static_cast<size_t>(
      Engine::Current().Rand().Range(0, static_cast<int>(candidates.size())))];
}

std::vector<Ref<AbilityData>> ShuffleAbilities(std::vector<Ref<AbilityData>> list) {
  std::vector<std::pair<float, Ref<AbilityData>>> keyed;
  // Keys are drawn once, ahead of the sort. Drawing inside the comparison would give inconsistent
  // answers and break the strict weak ordering that std::stable_sort requires. Abilities with
  // equal keys keep their list order.
  for (Ref<AbilityData>& ability : list)
    keyed.emplace_back(Engine::Current().Rand().Value(), ability);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Ref<AbilityData>> shuffled;
  for (auto& entry : keyed) shuffled.push_back(entry.second);
  return shuffled;
}

}  // namespace cf::game
