/*
 * Gives access to the engine's one manager, whose constructor starts the shared data before
 * CanUseLocalStorage can query it.
 */
#include "analytics/device_identifier_manager.h"

#include "persistence/shared_data.h"

namespace cf {

DeviceIdentifierManager& DeviceIdentifierManager::Instance() {
  return Engine::Current().Static<DeviceIdentifierManager>();
}

DeviceIdentifierManager::DeviceIdentifierManager() { SharedData::Init(); }

bool DeviceIdentifierManager::CanUseLocalStorage() const { return SharedData::CanShareData(); }

}  // namespace cf
