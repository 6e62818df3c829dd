#include "framework/register_types.h"

#include "framework/buyable_data.h"
#include "framework/coroutine_helper.h"
#include "framework/function_data.h"
#include "framework/level_profile.h"
#include "framework/objects_pool.h"
#include "framework/profile.h"
#include "framework/shaker.h"
#include "framework/static_data_manager.h"
#include "framework/tween_components.h"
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
  types.Register<CoroutineHelper>();
  types.Register<Shaker>();
  types.Register<ScreenShaker>();
  types.Register<TransformShaker>();
  types.Register<TransformsShaker>();
  types.Register<Tween::TweenParams>();
  types.Register<Tween>();
  types.Register<MoveTweenParams>();
  types.Register<MoveTween>();
  types.Register<RotateTweenParams>();
  types.Register<RotateTween>();
  types.Register<ScaleTweenParams>();
  types.Register<ScaleTween>();
  types.Register<Rotator>();
  types.Register<ValueWithInertia>();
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
