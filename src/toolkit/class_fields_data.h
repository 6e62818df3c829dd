#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "toolkit/boxed_value.h"

namespace cf {

namespace detail {
template <class V>
struct IsReference : std::false_type {};
template <class T>
struct IsReference<Ref<T>> : std::true_type {};
/// Logs, under the source Shop, that a value of `declared` was asked for as `requested`.
void LogTypeMismatch(const std::string& declared, const std::string& requested);
}  // namespace detail

/// One named value of a declared type, as the inspector lists a field: the value is held in the
/// slot that fits its type (an int in `intValue`, a reference in `engineObject`, ...) and always,
/// as it is, in `otherTypes`. The slots and the names are a reflected record; `otherTypes` and the
/// declared value type are not, so a record read back from text knows its type by name only.
class ClassFieldsData {
 public:
  static void Describe(TypeBuilder<ClassFieldsData>& type);

  ClassFieldsData() = default;
  /// Stores the name and the declared type, then the value through SetValue.
  ClassFieldsData(std::string name, BoxedValue value, const ValueType* type);

  template <class T>
  void SetValue(T val) {
    SetValue(BoxedValue::Of(std::move(val)));
  }
  /// Keeps `val` in `otherTypes`, and, when it is of the declared type, in the slot of that type:
  /// int, float, double, 64-bit integer, unsigned int, text, bool, a reference to an engine object,
  /// a 2D or 3D vector, or an enumeration (as its number). Lists and other types have no slot.
  void SetValue(BoxedValue val);

  /// The value of the slot that fits the declared type; for types without a slot, `otherTypes`.
  BoxedValue GetValue() const;
  /// The value as a T when T is the declared type, or both are references and one type derives
  /// from the other; otherwise logs the mismatch under the source Shop and gives T's default.
  template <class T>
  T GetValue() const;

  /// The last dot-separated part of the declared type's name, the name, " = " and the value's
  /// text, or "null" without one: "int32 speed = 3".
  std::string ToString() const;

  /// Whether `type` is a list.
  static bool IsList(const ValueType* type);

  /// The declared type as reflection knows it (records and references), read back from its name
  /// with IntrospectionExtensions::GetTypeFromString; null for plain values.
  const TypeInfo* Type() const;
  /// Sets the declared value type and its name.
  void SetType(const ValueType* type);
  const ValueType* DeclaredType() const { return declared; }

  std::string name;
  int32_t intValue = 0;
  float floatValue = 0;
  double doubleValue = 0;
  int64_t longValue = 0;
  uint32_t uintValue = 0;
  std::string stringValue;
  bool boolValue = false;
  Ref<Object> engineObject;
  glm::vec2 vector2{0};
  glm::vec3 vector3{0};
  int64_t enumValue = 0;  ///< The enumeration's number.
  BoxedValue otherTypes;
  std::string typeName;  ///< The declared type's name (ValueTypeName).

 private:
  const ValueType* declared = nullptr;
};

template <class T>
T ClassFieldsData::GetValue() const {
  if (declared && declared->CppType() == typeid(T)) {
    const BoxedValue value = GetValue();
    const T* held = value.As<T>();
    return held ? *held : T{};
  }
  if constexpr (detail::IsReference<T>::value) {
    using Wanted = typename T::element_type;
    const TypeInfo* declaredType = declared ? declared->Reflected() : nullptr;
    const TypeInfo& wanted = CurrentTypes().Get<Wanted>();
    if (declaredType && (declaredType->IsA(wanted) || wanted.IsA(*declaredType)))
      return T(dynamic_cast<Wanted*>(engineObject.Get()));
  }
  detail::LogTypeMismatch(typeName, ValueTypeName(ValueTypeOf<T>()));
  return T{};
}

}  // namespace cf
