#pragma once

// Reaching the program's own types through reflection: types found by name, fields and methods
// listed or found by name, field values read and written by name.
//
// The reflection lists what a type's Describe function lists: instance fields and methods, of no
// recorded visibility, and no properties. So selection flags pick every listed member when they
// hold Instance and either of Public or NonPublic, and nothing otherwise (Static alone selects
// nothing: no static member is listed).

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "toolkit/class_fields_data.h"

namespace cf {

enum class BindingFlags : uint32_t {
  Default = 0,
  Instance = 1u << 0,
  Static = 1u << 1,
  Public = 1u << 2,
  NonPublic = 1u << 3,
};
constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
  return static_cast<BindingFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(BindingFlags flags, BindingFlags flag) {
  return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(flag)) != 0;
}
/// Instance, static, public and non-public: every member.
inline constexpr BindingFlags kAllMembers =
    BindingFlags::Instance | BindingFlags::Static | BindingFlags::Public | BindingFlags::NonPublic;

/// Thrown when a value is read as a type it is not.
class InvalidCastError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

/// An instance that reflection describes: an engine object, or a plain record and its type.
/// Empty for no instance.
struct ReflectedInstance {
  ReflectedInstance() = default;
  ReflectedInstance(Object& object)
      : address(object.Type().FromObject(object)), type(&object.Type()) {}
  template <Described R>
  requires(!std::is_base_of_v<Object, R>) ReflectedInstance(R& record)
      : address(&record), type(&CurrentTypes().Get<R>()) {}
  ReflectedInstance(void* address, const TypeInfo& type) : address(address), type(&type) {}

  explicit operator bool() const { return address && type; }

  void* address = nullptr;  ///< A pointer to `type`.
  const TypeInfo* type = nullptr;
};

namespace IntrospectionExtensions {

/// The reflected type of that full name, or null; also "Full.Name, library" (see Assemblies),
/// looked up among that library's types. Names are remembered, those of no type too, so a name
/// found missing stays missing for the engine's life. Safe from any thread.
const TypeInfo* GetTypeFromString(std::string_view typeName);

/// Whether `type` is a list (std::vector).
bool IsList(const ValueType* type);

/// A ClassFieldsData for each selected field of the instance's type, then of each base in turn,
/// leaving out the names in `fieldsToIgnore`. A field whose value cannot be read is logged as an
/// error and left out. Empty for no instance.
std::vector<ClassFieldsData> GetAllFields(ReflectedInstance atype, BindingFlags flag,
                                          const std::vector<std::string>& fieldsToIgnore = {});
/// The same as GetAllFields.
std::vector<ClassFieldsData> GetPublicFields(ReflectedInstance atype, BindingFlags flag,
                                             const std::vector<std::string>& fieldsToIgnore = {});
/// The selected methods of the instance's type, then of each base in turn, leaving out the names
/// in `ignore`.
std::vector<const MethodInfo*> GetAllMethods(ReflectedInstance atype, BindingFlags flag,
                                             const std::vector<std::string>& ignore = {});
std::vector<const MethodInfo*> GetPublicMethods(ReflectedInstance atype, BindingFlags flag,
                                                const std::vector<std::string>& ignore = {});

/// The first selected field of that name on the instance's type, then on each base; null when
/// none.
const FieldInfo* GetSpecificField(ReflectedInstance obj, std::string_view name,
                                  BindingFlags bindingFlags);
/// The same for methods, from the type `t` up.
const MethodInfo* GetSpecificMethod(const TypeInfo& t, std::string_view name,
                                    BindingFlags bindingFlags);
const MethodInfo* GetMethod(ReflectedInstance obj, std::string_view name,
                            BindingFlags bindingFlags);

namespace detail {
/// The field and where it lies in `obj`; with `ownOnly`, only among the type's own fields.
std::pair<const FieldInfo*, void*> Locate(ReflectedInstance obj, std::string_view name,
                                          BindingFlags flags, bool ownOnly);
void WriteDefault(const ValueType& type, void* target);

/// A value of type C from `value`, as a field of type C takes it: numbers and
/// bools convert (a fraction rounding to the nearest, halves to even), texts parse and format.
/// Throws std::overflow_error when the number does not fit C, and std::invalid_argument for
/// text that is no C.
template <class C, class T>
C ChangeType(const T& value) {
  if constexpr (std::is_same_v<C, std::string>) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>)
      return std::string(std::string_view(value));
    else if constexpr (std::is_same_v<T, bool>)
      return value ? "true" : "false";
    else
      return fmt::format("{}", value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    const std::string_view text(value);
    if constexpr (std::is_same_v<C, bool>) {
      if (text == "true" || text == "True") return true;
      if (text == "false" || text == "False") return false;
      throw std::invalid_argument("not a bool: '" + std::string(text) + "'");
    } else {
      C parsed{};
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
      if (error == std::errc::result_out_of_range) throw std::overflow_error("out of range");
      if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a number: '" + std::string(text) + "'");
      return parsed;
    }
  } else if constexpr (std::is_same_v<C, bool>) {
    return value != 0;
  } else if constexpr (std::is_integral_v<C> && std::is_floating_point_v<T>) {
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (!(rounded >= static_cast<double>(std::numeric_limits<C>::lowest()) &&
          rounded <= static_cast<double>(std::numeric_limits<C>::max())))
      throw std::overflow_error("the number does not fit the field");
    return static_cast<C>(rounded);
  } else if constexpr (std::is_integral_v<C> && std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    if (!std::in_range<C>(value)) throw std::overflow_error("the number does not fit the field");
    return static_cast<C>(value);
  } else {
    return static_cast<C>(value);
  }
}

/// Writes `value` converted to the type of a field of a plain convertible type C, or of an
/// optional C; false when the field is of neither.
template <class C, class T>
bool WriteConverted(const ValueType& type, void* target, const T& value) {
  if (type.CppType() == typeid(C)) {
    *static_cast<C*>(target) = ChangeType<C>(value);
    return true;
  }
  if (type.CppType() == typeid(std::optional<C>)) {
    *static_cast<std::optional<C>*>(target) = ChangeType<C>(value);
    return true;
  }
  return false;
}

template <class T>
constexpr bool IsConvertible =
    std::is_arithmetic_v<T> || std::is_convertible_v<const T&, std::string_view>;

template <class T>
constexpr bool IsAbsentValue =
    std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::nullopt_t>;
}  // namespace detail

/// The value of GetSpecificField as a T; T's default when there is no such field. Throws
/// InvalidCastError when the field holds another type.
template <class T>
T GetFieldValue(ReflectedInstance obj, std::string_view name, BindingFlags bindingFlags) {
  const auto [field, address] = detail::Locate(obj, name, bindingFlags, false);
  if (!field) return T{};
  if (field->type->CppType() != typeid(T))
    throw InvalidCastError("the field '" + std::string(name) + "' holds a " +
                           ValueTypeName(*field->type) + ", not a " + typeid(T).name());
  return *static_cast<const T*>(address);
}

/// Writes a field of the instance's own type (bases are not searched): false when it has no such
/// selected field. A field of a plain type (bool, number, text) or an optional one takes `value`
/// converted (the int 3 makes a float 3.0); any other field takes a value of exactly its type.
/// nullptr or std::nullopt writes the field's default (none, for optional values and references).
/// Throws InvalidCastError when `value` cannot become the field's type, and the errors of the
/// conversion (std::overflow_error, std::invalid_argument).
template <class T>
bool SetFieldValue(ReflectedInstance obj, std::string_view name, const T& value,
                   BindingFlags flags) {
  const auto [field, address] = detail::Locate(obj, name, flags, true);
  if (!field) return false;
  const ValueType& type = *field->type;
  if constexpr (detail::IsAbsentValue<T>) {
    detail::WriteDefault(type, address);
    return true;
  } else {
    if constexpr (detail::IsConvertible<T>) {
      const bool written = detail::WriteConverted<bool>(type, address, value) ||
                           detail::WriteConverted<int8_t>(type, address, value) ||
                           detail::WriteConverted<uint8_t>(type, address, value) ||
                           detail::WriteConverted<int16_t>(type, address, value) ||
                           detail::WriteConverted<uint16_t>(type, address, value) ||
                           detail::WriteConverted<int32_t>(type, address, value) ||
                           detail::WriteConverted<uint32_t>(type, address, value) ||
                           detail::WriteConverted<int64_t>(type, address, value) ||
                           detail::WriteConverted<uint64_t>(type, address, value) ||
                           detail::WriteConverted<float>(type, address, value) ||
                           detail::WriteConverted<double>(type, address, value) ||
                           detail::WriteConverted<std::string>(type, address, value);
      if (written) return true;
    }
    if constexpr (std::is_copy_assignable_v<T>) {
      if (type.CppType() == typeid(T)) {
        *static_cast<T*>(address) = value;
        return true;
      }
    }
    throw InvalidCastError("the field '" + std::string(name) + "' holds a " + ValueTypeName(type));
  }
}

}  // namespace IntrospectionExtensions

}  // namespace cf
