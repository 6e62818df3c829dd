#pragma once

#include <string>

namespace cf {

/// Marks a reflected type as a closed form of a class template, so that the reflection helpers
/// can tell the forms of one template apart from other types:
///   type.Named("Drune.Serialization.StringStringDictionary")
///       .Mark(GenericForm{"Drune.Serialization.SerializableDictionary"});
/// `definition` names the template: two types are forms of one template when it is the same.
struct GenericForm {
  std::string definition;
};

}  // namespace cf
