#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/profile.h"
#include "game/worlds/world_data.h"
#include "startup/framework_singleton.h"

namespace cf::game {

/// One opened world of the run layer.
struct WorldDesc {
  static void Describe(TypeBuilder<WorldDesc>& type);
  int32_t worldId = 0;       ///< The WorldData's id.
  int32_t maxWaveIndex = 0;  ///< 0 when opened.
};

/// The worlds the player has opened, in the order opened, and the current one.
struct WorldProfileData : ProfileData {
  static void Describe(TypeBuilder<WorldProfileData>& type);
  std::vector<WorldDesc> worlds;
  /// Index of the current entry in `worlds`, and of its world among the worlds sorted by id;
  /// not a world's id.
  int32_t currentWorldId = 0;
};

/// Which worlds are open: seeds the first world (the lowest id) on a fresh profile and opens the
/// next one on request, saving the save file's WorldProfileData each time. Wakes before the
/// components of order 0, so that they find the current world when they wake.
class WorldProfile final : public Framework::Utils::Singleton<WorldProfile> {
 public:
  static void Describe(TypeBuilder<WorldProfile>& type);

  /// The current entry, or null when the record points past its list.
  const WorldDesc* GetCurrentWorldDesc() const;
  /// Opens the world after the current one and makes it current; nothing on the last world.
  void UnlockNextWorld();

  bool PendingWorldUnlock() const { return pendingWorldUnlock; }
  void SetPendingWorldUnlock(bool value) { pendingWorldUnlock = value; }
  const std::shared_ptr<WorldProfileData>& Data() const { return data; }
  const std::vector<Ref<WorldData>>& WorldDatas() const { return worldDatas; }

 protected:
  void OnCreate() override;

 private:
  std::shared_ptr<WorldProfileData> data = std::make_shared<WorldProfileData>();
  std::vector<Ref<WorldData>> worldDatas;  ///< By ascending id.
  bool pendingWorldUnlock = false;         ///< In memory only.
};

}  // namespace cf::game
