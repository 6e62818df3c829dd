#pragma once

// Text to values, as the standard conversions read them: numbers in the invariant form ("1.5",
// never "1,5"), bools as true or false in any case, texts as they are, and enumerations known to
// reflection by the name or the number of a value. Blanks around the text are ignored. Other
// types have no conversion.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/reflection.h"

namespace cf::StringExtensions {

namespace detail {

enum class Outcome { Converted, NoConverter, Malformed, OutOfRange };

inline std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

template <class T>
Outcome Convert(std::string_view input, T& result) {
  const std::string_view text = Trimmed(input);
  if constexpr (std::is_same_v<T, std::string>) {
    result = std::string(input);
    return Outcome::Converted;
  } else if constexpr (std::is_same_v<T, bool>) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower != "true" && lower != "false") return Outcome::Malformed;
    result = lower == "true";
    return Outcome::Converted;
  } else if constexpr (std::is_arithmetic_v<T>) {
    std::string_view digits = text;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    if (error == std::errc::result_out_of_range) return Outcome::OutOfRange;
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
      return Outcome::Malformed;
    return Outcome::Converted;
  } else if constexpr (std::is_enum_v<T>) {
    const EnumInfo* info = FindCurrentEnumInfo(typeid(T));
    if (!info) return Outcome::NoConverter;
    if (std::optional<int64_t> value = info->ValueOf(text)) {
      result = static_cast<T>(*value);
      return Outcome::Converted;
    }
    std::underlying_type_t<T> number{};
    const Outcome read = Convert(text, number);
    if (read == Outcome::Converted) result = static_cast<T>(number);
    return read;
  } else {
    return Outcome::NoConverter;
  }
}

}  // namespace detail

/// The value of the text; T's default when T has no conversion. Throws std::invalid_argument for
/// text that is no T, and std::out_of_range for a number beyond T's range.
template <class T>
T Parse(std::string_view input) {
  T result{};
  switch (detail::Convert(input, result)) {
    case detail::Outcome::Converted:
      return result;
    case detail::Outcome::NoConverter:
      return T{};
    case detail::Outcome::OutOfRange:
      throw std::out_of_range("out of range: '" + std::string(input) + "'");
    case detail::Outcome::Malformed:
      break;
  }
  throw std::invalid_argument("cannot read '" + std::string(input) + "'");
}

/// Sets `result` to the value of the text and answers true; a number beyond T's range gives T's
/// smallest value when the text starts with "-", else its largest, and true. Other failures, and
/// types without a conversion, answer false and leave `result` at T's default.
template <class T>
bool TryParse(std::string_view input, T& result) {
  result = T{};
  T read{};
  switch (detail::Convert(input, read)) {
    case detail::Outcome::Converted:
      result = read;
      return true;
    case detail::Outcome::OutOfRange:
      if constexpr (std::is_arithmetic_v<T>) {
        result = detail::Trimmed(input).starts_with('-') ? std::numeric_limits<T>::lowest()
                                                         : std::numeric_limits<T>::max();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace cf::StringExtensions
