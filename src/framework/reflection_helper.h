#pragma once

#include <string_view>

#include "engine/core/reflection.h"

/// Types found by name for records rebuilt from text.
namespace cf::ReflectionHelper {

/// The reflected type of that full name; else the first type, library by library, whose simple
/// name is `name`; else null.
const TypeInfo* GetType(std::string_view name);

}  // namespace cf::ReflectionHelper
