/*
 * Fetches the level record from the profile at creation, changes it in place and saves the profile
 * after each change. Without a profile the record stays unset, and the setters then do nothing.
 */
#include "framework/level_profile.h"

#include <limits>

namespace cf {

void LevelProfileData::Describe(TypeBuilder<LevelProfileData>& type) {
  type.Named("Framework.Data.LevelProfileData")
      .Base<ProfileData>()
      .Field("level", &LevelProfileData::level);
}

void LevelProfile::Describe(TypeBuilder<LevelProfile>& type) {
  type.Named("Framework.Data.LevelProfile")
      .Base<IOCBehaviour>()
      .Mark(IOCExpose{})
      .Method("SetLevel", &LevelProfile::SetLevel)
      .Method("IncLevel", &LevelProfile::IncLevel);
}

void LevelProfile::OnCreate() {
  IOCBehaviour::OnCreate();
  if (Ref<Profile> profile = Profile::Instance()) data = profile->GetData<LevelProfileData>();
}

void LevelProfile::SetLevel(int32_t level) {
  if (!data) return;
  data->level = level;
  Profile::Instance()->Save();
}

void LevelProfile::IncLevel() {
  if (!data) return;
  // At the largest int32_t the level stays put, since signed overflow is undefined; the profile is
  // saved all the same.
  if (data->level < std::numeric_limits<int32_t>::max()) ++data->level;
  Profile::Instance()->Save();
}

}  // namespace cf
