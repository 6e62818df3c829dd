/*
 * Keeps an event's parameters as a flat list of keys and values, searched from the front, and
 * turns single values into text. Entries come in through Set, so a key occurs at most once and
 * Find and Remove can stop at the first match.
 */
#include "analytics/analytics_parameters.h"

#include <fmt/format.h>

#include <algorithm>

namespace cf {

std::string AnalyticsValueText(const AnalyticsValue& value) {
  struct {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(int32_t number) const { return std::to_string(number); }
    std::string operator()(int64_t number) const { return std::to_string(number); }
    // Has its own case because 0.1f widened to double would print as 0.10000000149011612.
    std::string operator()(float number) const { return fmt::format("{}", number); }
    std::string operator()(double number) const { return fmt::format("{}", number); }
    std::string operator()(bool flag) const { return flag ? "True" : "False"; }
  } visitor;
  return std::visit(visitor, value);
}

AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> given) {
  // Of two equal keys the later value wins, in the place of the first.
  for (const Entry& entry : given) Set(entry.first, entry.second);
}

void AnalyticsParameters::Set(std::string_view key, AnalyticsValue value) {
  for (Entry& entry : entries)
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  // May move the stored entries, so pointers from an earlier Find no longer hold.
  entries.emplace_back(std::string(key), std::move(value));
}

bool AnalyticsParameters::Remove(std::string_view key) {
  const auto found =
      std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
  if (found == entries.end()) return false;
  entries.erase(found);
  return true;
}

const AnalyticsValue* AnalyticsParameters::Find(std::string_view key) const {
  for (const Entry& entry : entries)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

}  // namespace cf
