#pragma once

#include <cstdint>
#include <string_view>

#include "startup/injection.h"

namespace cf {

/// The player's progress through the cities, kept in the data cache under "Vprofile" and read
/// once when the component is created. Every change is saved at once, and written to disk before
/// the change returns.
///
/// A stored record that cannot be read is never lost: its text is moved to
/// "Vprofile.unreadable-<n>" (the first free n from 1), the fault is logged, and play starts on
/// a new record.
class VolcanoProfileManager final : public IOCBehaviour {
 public:
  struct VolcanoProfile {
    static void Describe(TypeBuilder<VolcanoProfile>& type);
    float bestLevel = 0;  ///< Best destruction progress (0..1) in the current city.
    int32_t level = 0;    ///< Global level; 0 is the first city.
    int32_t biome = 0;    ///< Kept as stored; nothing here writes it.
    bool newCityUnlocked = false;
  };

  static constexpr std::string_view VOLCANO_PROFILE = "Vprofile";

  static void Describe(TypeBuilder<VolcanoProfileManager>& type);

  float BestLevel() const { return volcanoProfile.bestLevel; }
  int32_t Level() const { return volcanoProfile.level; }
  int32_t Biome() const { return volcanoProfile.biome; }
  bool NewCityUnlocked() const { return volcanoProfile.newCityUnlocked; }

  /// Records `progress` as the current city's best.
  void UpdateProgress(float progress);
  /// Moves on to the next city: the level goes up, the best and the new-city flag are cleared.
  void IncrementLevel();
  void UnlockNewCity();

  VolcanoProfile volcanoProfile;

 protected:
  void OnCreate() override;
  void DOInit() override {}
  void DoDestroy() override {}

 private:
  void Load();
  void Save();
  /// Copies the unreadable stored text under a free key beside it and forgets the original.
  void SetAsideUnreadable(const std::string& why);
};

}  // namespace cf
