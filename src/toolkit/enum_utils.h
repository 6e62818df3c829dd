#pragma once

// Every declared value of an enumeration, as the engine's type registry lists them
// (`types.Enum<E>(...)`).

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace cf::Tools::Extensions::EnumUtils {

/// Every declared value of E, in ascending order of the values read as unsigned numbers, so
/// negative values come last. Throws std::logic_error when E is not registered.
template <class E>
std::vector<E> GetValues() {
  static_assert(std::is_enum_v<E>);
  const EnumInfo* info = Engine::Current().Types().FindEnum(typeid(E));
  if (!info)
    throw std::logic_error(std::string("enumeration is not registered: ") + typeid(E).name());
  using Unsigned = std::make_unsigned_t<std::underlying_type_t<E>>;
  std::vector<E> values;
  for (const auto& [name, value] : info->Values()) values.push_back(static_cast<E>(value));
  std::stable_sort(values.begin(), values.end(),
                   [](E a, E b) { return static_cast<Unsigned>(a) < static_cast<Unsigned>(b); });
  return values;
}

/// The same as GetValues; the argument only names E.
template <class E>
std::vector<E> GetEnumValues(E) {
  return GetValues<E>();
}

template <class E>
std::vector<E> GetValuesAsList() {
  return GetValues<E>();
}

/// The value at `index` modulo the number of values; a negative index counts from the end.
template <class E>
E LoopElement(int index) {
  const std::vector<E> values = GetValues<E>();
  if (values.empty()) throw std::out_of_range("an enumeration without values");
  const int count = static_cast<int>(values.size());
  const int at = ((index % count) + count) % count;
  return values[static_cast<size_t>(at)];
}

/// A value drawn with the engine's random generator.
template <class E>
E RandomElement() {
  const std::vector<E> values = GetValues<E>();
  if (values.empty()) throw std::out_of_range("an enumeration without values");
  return values[static_cast<size_t>(
      Engine::Current().Rand().Range(0, static_cast<int>(values.size())))];
}

/// Whether every bit of `flag` is set in `me`; a flag of 0 always is.
template <class E>
bool HasFlag(E me, E flag) {
  using Underlying = std::underlying_type_t<E>;
  const auto bits = static_cast<Underlying>(flag);
  return (static_cast<Underlying>(me) & bits) == bits;
}

}  // namespace cf::Tools::Extensions::EnumUtils
