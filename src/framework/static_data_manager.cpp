/*
 * Registers the manager as a component with its database reference as the one described field.
 */
#include "framework/static_data_manager.h"

namespace cf {

void StaticDataManager::Describe(TypeBuilder<StaticDataManager>& type) {
  type.Named("Framework.Data.StaticData.StaticDataManager")
      .Base<Component>()
      .Field("db", &StaticDataManager::db);
}

}  // namespace cf
