/*
 * Holds one progress record in memory and mirrors it to the data cache. Creation loads the record;
 * the methods that change it edit the fields and then call Save, so memory and store stay in step.
 * Level choice elsewhere reads the record through its getters.
 */
#include "game/levels/volcano_profile_manager.h"

#include <fmt/format.h>

#include "engine/core/preferences.h"
#include "persistence/data_cache.h"

namespace cf {

void VolcanoProfileManager::VolcanoProfile::Describe(TypeBuilder<VolcanoProfile>& type) {
  type.Named("Game.VolcanoProfileManager.VolcanoProfile")
      .Field("bestLevel", &VolcanoProfile::bestLevel)
      .Field("level", &VolcanoProfile::level)
      .Field("biome", &VolcanoProfile::biome)
      .Field("newCityUnlocked", &VolcanoProfile::newCityUnlocked);
}

void VolcanoProfileManager::Describe(TypeBuilder<VolcanoProfileManager>& type) {
  type.Named("Game.VolcanoProfileManager")
      .Base<IOCBehaviour>()
      .Mark(IOCExpose{})
      .Field("volcanoProfile", &VolcanoProfileManager::volcanoProfile)
      .Method("UpdateProgress", &VolcanoProfileManager::UpdateProgress)
      .Method("IncrementLevel", &VolcanoProfileManager::IncrementLevel)
      .Method("UnlockNewCity", &VolcanoProfileManager::UnlockNewCity);
}

void VolcanoProfileManager::OnCreate() {
  IOCBehaviour::OnCreate();
  Load();
}

void VolcanoProfileManager::Load() {
  try {
    // The default record passed here is the fallback. Only a ContentError leads to a new start;
    // other exceptions pass through to the caller.
    volcanoProfile = DataCache::GetObject<VolcanoProfile>(VOLCANO_PROFILE, VolcanoProfile{});
  } catch (const ContentError& error) {
    SetAsideUnreadable(error.what());
    volcanoProfile = {};
  }
}

void VolcanoProfileManager::SetAsideUnreadable(const std::string& why) {
  const Preferences& stored = Engine::Current().Static<Preferences>();
  std::string aside;
  // The empty name forces the first pass. If the key ending in 1 is taken and 2 is free, the loop
  // stops with n = 2, so earlier copies are not overwritten.
  for (int n = 1; aside.empty() || stored.HasKey(aside); ++n)
    aside = fmt::format("{}.unreadable-{}", VOLCANO_PROFILE, n);
  // Copied before the original is deleted, so the text exists under at least one key throughout.
  DataCache::SetString(aside, DataCache::GetString(VOLCANO_PROFILE));
  DataCache::DeleteKey(VOLCANO_PROFILE);
  Engine::Current().Logger().Error(
      fmt::format("[VolcanoProfileManager] the stored progress cannot be read ({}); it was kept "
                  "under {} and play starts on a new record",
                  why, aside));
}

void VolcanoProfileManager::Save() {
  DataCache::SetObject<VolcanoProfile>(VOLCANO_PROFILE, volcanoProfile);
  // On disk at once, not at the preferences' next timed write: a city won is never lost to a
  // crash. Progress changes a few times a city, so the writes cost next to nothing.
  DataCache::Save();
}

void VolcanoProfileManager::UpdateProgress(float progress) {
  volcanoProfile.bestLevel = progress;
  Save();
}

void VolcanoProfileManager::IncrementLevel() {
  // The three fields change together and share one Save, so no stored record pairs the new level
  // with the old city's progress.
  ++volcanoProfile.level;
  volcanoProfile.newCityUnlocked = false;
  volcanoProfile.bestLevel = 0;
  Save();
}

void VolcanoProfileManager::UnlockNewCity() {
  volcanoProfile.newCityUnlocked = true;
  Save();
}

}  // namespace cf
