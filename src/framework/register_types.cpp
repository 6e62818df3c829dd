#include "framework/register_types.h"

#include "framework/buyable_data.h"
#include "framework/function_data.h"
#include "framework/level_profile.h"
#include "framework/profile.h"
#include "framework/static_data_manager.h"
#include "framework/upgrade_profile.h"

namespace cf::framework {

namespace {

void RegisterEnums(TypeRegistry& types) {
  types.Enum<FunctionType>("Framework.Data.FunctionType")
      .Value("Constant", FunctionType::Constant)
      .Value("Linear", FunctionType::Linear)
      .Value("Exponential", FunctionType::Exponential);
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
  RegisterData(types);
}

}  // namespace cf::framework
