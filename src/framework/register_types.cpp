#include "framework/register_types.h"

#include "framework/function_data.h"

namespace cf::framework {

namespace {

void RegisterEnums(TypeRegistry& types) {
  types.Enum<FunctionType>("Framework.Data.FunctionType")
      .Value("Constant", FunctionType::Constant)
      .Value("Linear", FunctionType::Linear)
      .Value("Exponential", FunctionType::Exponential);
}

void RegisterData(TypeRegistry& types) {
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
