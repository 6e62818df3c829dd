#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/reflection.h"

namespace cf {

/// A readable name of a value type: the full name of a reflected record, enumeration or referred
/// type, "List<" + the element's name + ">" for a list, "int32", "float", "string", "Vector3" and
/// the like for plain values.
std::string ValueTypeName(const ValueType& type);

/// A value of any reflected kind together with its value type: what a field held when it was
/// read. It owns a copy. Empty when it holds nothing.
class BoxedValue {
 public:
  BoxedValue() = default;

  template <class V>
  static BoxedValue Of(V value) {
    return BoxedValue(ValueTypeOf<V>(), std::make_shared<V>(std::move(value)));
  }
  /// A copy of the value of `type` at `value`. Throws std::logic_error for a type that cannot be
  /// made by default construction.
  static BoxedValue Copy(const ValueType& type, const void* value);

  bool HasValue() const { return data != nullptr; }
  /// Null when empty.
  const ValueType* Type() const { return type; }
  const void* Data() const { return data.get(); }
  /// The value when it is a V, else null.
  template <class V>
  const V* As() const {
    return type && type->CppType() == typeid(V) ? static_cast<const V*>(data.get()) : nullptr;
  }
  /// The value as text: a text as it is, "null" for an empty box or a value written as null (an
  /// unset reference, an empty optional), other values as their compact JSON.
  std::string ToString() const;

 private:
  BoxedValue(const ValueType& type, std::shared_ptr<void> data)
      : type(&type), data(std::move(data)) {}
  const ValueType* type = nullptr;
  std::shared_ptr<void> data;
};

}  // namespace cf
