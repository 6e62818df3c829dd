#include "framework/register_types.h"

#include "framework/function_data.h"
#include "framework/level_profile.h"
#include "framework/profile.h"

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
  types.Register<FunctionStep>();
  types.Register<FunctionData>();
  types.Register<KeyFunctionData>();
}

}  // namespace

void RegisterTypes(TypeRegistry& types) {
  RegisterEnums(types);
  RegisterData(types);
}

}  // namespace cf::framework
