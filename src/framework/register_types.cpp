#include "framework/register_types.h"

#include "framework/buyable_data.h"
#include "framework/function_data.h"
#include "framework/level_profile.h"
#include "framework/objects_pool.h"
#include "framework/profile.h"
#include "framework/static_data_manager.h"
#include "framework/upgrade_profile.h"

namespace cf::framework {

namespace {

void RegisterEnums(TypeRegistry& types) {
  types.Enum<PoolObjectState>("Framework.Utils.PoolObjectState")
      .Value("AVAILABLE", PoolObjectState::AVAILABLE)
      .Value("IN_USE", PoolObjectState::IN_USE)
      .Value("CAN_RESPAWN", PoolObjectState::CAN_RESPAWN);
  types.Enum<FunctionType>("Framework.Data.FunctionType")
      .Value("Constant", FunctionType::Constant)
      .Value("Linear", FunctionType::Linear)
      .Value("Exponential", FunctionType::Exponential);
}

void RegisterUtilities(TypeRegistry& types) {
  types.Register<PoolableObject>();
  types.Register<TimedPoolableObject>();
  types.Register<PoolDescriptor>();
  types.Register<ObjectsPool>();
}

void RegisterData(TypeRegistry& types) {
  types.Register<ProfileData>();
  types.Register<Profile::ProfileDesc>();
  types.Register<Profile::ProfileListDesc>();
  types.Register<Profile>();
  types.Register<LevelProfileData>();
  types.Register<LevelProfile>();
  types.Register<BaseData>();
  types.Register<DBData>();
  types.Register<TypeData>();
  types.Register<StaticDatabase>();
  types.Register<StaticDataManager>();
  types.Register<FunctionStep>();
  types.Register<FunctionData>();
  types.Register<KeyFunctionData>();
  types.Register<BuyableData>();
  types.Register<UpgradeData>();
  types.Register<UpgradeProfileData>();
  types.Register<ProfileUpgradeData>();
  types.Register<SuperCasuProfileData>();
  types.Register<UpgradeProfile>();
}

}  // namespace

void RegisterTypes(TypeRegistry& types) {
  RegisterEnums(types);
  RegisterUtilities(types);
  RegisterData(types);
}

}  // namespace cf::framework
