/*
 * Tells a first session by whether a played version was stored before.
 */
#include "persistence/user_data_infos.h"

#include "engine/core/engine.h"
#include "persistence/data_cache.h"
#include "toolkit/singletons.h"

namespace cf {

UserDataInfos& UserDataInfos::Instance() {
  return Tools::Class::Singleton<UserDataInfos>::Instance();
}

void UserDataInfos::SaveFirstVersionPlayed() {
  if (DataCache::HasDataKey(FIRST_VERSION_PLAYED)) return;
  // Once the key is stored, later calls return above and leave this flag as it is.
  isFirstSession = true;
  DataCache::CacheValue(FIRST_VERSION_PLAYED, Engine::Current().Device().applicationVersion);
}

}  // namespace cf
