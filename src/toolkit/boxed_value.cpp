/*
 * Gives value types readable names and boxes copies of values whose C++ type is known only through
 * their ValueType. Copying and writing go through that ValueType's own operations, so a new kind
 * of value needs no case here unless it wants a plain name.
 */
#include "toolkit/boxed_value.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace cf {

namespace {

template <class V>
std::pair<std::type_index, const char*> Named(const char* name) {
  return {std::type_index(typeid(V)), name};
}

// Null for a type outside the table, which lets ValueTypeName fall back on the type's own name.
const char* PlainName(std::type_index type) {
  static const std::pair<std::type_index, const char*> kNames[] = {
      Named<bool>("bool"),         Named<int8_t>("int8"),
      Named<uint8_t>("uint8"),     Named<int16_t>("int16"),
      Named<uint16_t>("uint16"),   Named<int32_t>("int32"),
      Named<uint32_t>("uint32"),   Named<int64_t>("int64"),
      Named<uint64_t>("uint64"),   Named<float>("float"),
      Named<double>("double"),     Named<std::string>("string"),
      Named<glm::vec2>("Vector2"), Named<glm::vec3>("Vector3"),
      Named<glm::vec4>("Vector4"), Named<glm::quat>("Quaternion"),
  };
  for (const auto& [known, name] : kNames)
    if (known == type) return name;
  return nullptr;
}

}  // namespace

// Goes from the most specific source to the least, and recurses for lists: a list of lists of
// int32_t gives "List<List<int32>>". An enumeration without registered information falls through
// to the last two steps.
std::string ValueTypeName(const ValueType& type) {
  if (const TypeInfo* reflected = type.Reflected()) return reflected->FullName();
  if (const ValueType* element = type.ListElement()) return "List<" + ValueTypeName(*element) + ">";
  if (type.IsEnumeration())
    if (const EnumInfo* info = FindCurrentEnumInfo(type.CppType())) return info->FullName();
  if (const char* name = PlainName(type.CppType())) return name;
  return type.Name();
}

BoxedValue BoxedValue::Copy(const ValueType& type, const void* value) {
  std::shared_ptr<void> copy = type.New();
  // Must come before the copy, which writes into the storage that New made.
  if (!copy) throw std::logic_error("a " + type.Name() + " cannot be made by default construction");
  CopyContext same;
  type.Copy(copy.get(), value, same);
  return BoxedValue(type, std::move(copy));
}

std::string BoxedValue::ToString() const {
  if (!data) return "null";
  // A string skips the JSON step, so it comes out exactly as held.
  if (const auto* text = As<std::string>()) return *text;
  WriteContext names;
  const JSONPtr written = type->Write(data.get(), names);
  return written ? written->ToString() : "null";
}

}  // namespace cf
