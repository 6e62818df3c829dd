/*
 * Tries the direct lookup first and scans all types only when it fails, so a full name wins over
 * an equal simple name.
 */
#include "framework/reflection_helper.h"

#include "toolkit/introspection_extensions.h"
#include "toolkit/types_getter.h"

namespace cf::ReflectionHelper {

const TypeInfo* GetType(std::string_view name) {
  if (const TypeInfo* type = IntrospectionExtensions::GetTypeFromString(name)) return type;
  for (const TypeInfo* type : TypesGetter::GetAllTypes())
    if (type->SimpleName() == name) return type;
  return nullptr;
}

}  // namespace cf::ReflectionHelper
