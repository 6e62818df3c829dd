/*
 * Keeps one index, currentWorldId, that points both into the opened worlds and into the worlds
 * sorted by id. OnCreate seeds the first entry and UnlockNextWorld appends one as it moves the
 * index, which keeps the two lists in step.
 */
#include "game/worlds/world_profile.h"

#include "framework/static_data_manager.h"

namespace cf::game {

void WorldDesc::Describe(TypeBuilder<WorldDesc>& type) {
  type.Named("Game.Data.WorldDesc")
      .Field("worldId", &WorldDesc::worldId)
      .Field("maxWaveIndex", &WorldDesc::maxWaveIndex);
}

void WorldProfileData::Describe(TypeBuilder<WorldProfileData>& type) {
  type.Named("Game.Data.WorldProfileData")
      .Base<ProfileData>()
      .Field("worlds", &WorldProfileData::worlds)
      .Field("currentWorldId", &WorldProfileData::currentWorldId);
}

void WorldProfile::Describe(TypeBuilder<WorldProfile>& type) {
  type.Named("Game.WorldProfile")
      .Base<Component>()
      .ExecutionOrder(-1)
      .Method("UnlockNextWorld", &WorldProfile::UnlockNextWorld);
}

void WorldProfile::OnCreate() {
  Ref<Profile> profile = Profile::Instance();
  // Without a profile the default record made with the object stays in use and nothing is saved.
  if (profile) data = profile->GetData<WorldProfileData>();
  if (Ref<StaticDataManager> statics = StaticDataManager::Instance())
    worldDatas = statics->GetSortedData<WorldData>();
  if (data->worlds.empty() && !worldDatas.empty()) {
    data->worlds.push_back(WorldDesc{worldDatas.front()->id, 0});
    data->currentWorldId = 0;
    if (profile) profile->Save();
  }
}

const WorldDesc* WorldProfile::GetCurrentWorldDesc() const {
  const int32_t index = data->currentWorldId;
  if (index < 0 || static_cast<size_t>(index) >= data->worlds.size()) return nullptr;
  // Points into the vector: the push_back in UnlockNextWorld may move the entries, so don't keep
  // it across that call.
  return &data->worlds[static_cast<size_t>(index)];
}

void WorldProfile::UnlockNextWorld() {
  // Compared in 64 bits: a damaged index near the int range's top must not wrap.
  if (static_cast<int64_t>(data->currentWorldId) >= static_cast<int64_t>(worldDatas.size()) - 1)
    return;
  // -1 may pass, since the increment turns it into index 0; anything lower would still be negative
  // as a subscript.
  if (data->currentWorldId < -1) return;  // a damaged index opens nothing
  ++data->currentWorldId;
  const Ref<WorldData>& world = worldDatas[static_cast<size_t>(data->currentWorldId)];
  data->worlds.push_back(WorldDesc{world->id, 0});
  if (Ref<Profile> profile = Profile::Instance()) profile->Save();
  pendingWorldUnlock = true;
}

}  // namespace cf::game
