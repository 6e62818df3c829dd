#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace cf {

/// One value of an analytics event or user property: none, a text, a 32- or 64-bit integer, a
/// 32- or 64-bit real, or a boolean.
using AnalyticsValue =
    std::variant<std::monostate, std::string, int32_t, int64_t, float, double, bool>;

/// A value's default text: integers in decimal, reals in their shortest exact form ("1" for 1,
/// "0.1" for 0.1f), booleans "True" or "False", texts as they are, none as the empty text.
std::string AnalyticsValueText(const AnalyticsValue& value);

/// An event's parameters: text keys to values, in the order in which the keys were first set.
class AnalyticsParameters {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsParameters() = default;
  AnalyticsParameters(std::initializer_list<Entry> entries);

  /// Adds `key`, or replaces its value where it already is.
  void Set(std::string_view key, AnalyticsValue value);
  /// Removes `key`; false when it was not there.
  bool Remove(std::string_view key);
  /// The value under `key`, or null.
  const AnalyticsValue* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }

  size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  auto begin() const { return entries.begin(); }
  auto end() const { return entries.end(); }
  const std::vector<Entry>& Entries() const { return entries; }

  bool operator==(const AnalyticsParameters&) const = default;

 private:
  std::vector<Entry> entries;
};

}  // namespace cf
