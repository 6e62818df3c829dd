#pragma once

// Helpers over arrays, lists, sequences and dictionaries. Arrays are any random-access range
// (std::vector, std::array, std::span); lists are std::vector.

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "toolkit/generator.h"

namespace cf {

namespace detail {
/// The text of one element for the GetString helpers.
template <class T>
std::string ElementText(const T& element) {
  if constexpr (fmt::is_formattable<T>::value)
    return fmt::format("{}", element);
  else
    return typeid(T).name();
}

/// The name the GetString helpers give a type.
template <class T>
std::string TypeName() {
  if constexpr (std::is_same_v<T, std::string>)
    return "String";
  else if constexpr (std::is_same_v<T, bool>)
    return "Boolean";
  else if constexpr (std::is_same_v<T, int32_t>)
    return "Int32";
  else if constexpr (std::is_same_v<T, int64_t>)
    return "Int64";
  else if constexpr (std::is_same_v<T, float>)
    return "Single";
  else if constexpr (std::is_same_v<T, double>)
    return "Double";
  else
    return typeid(T).name();
}

/// The Fisher-Yates walk: from the last index down to 1, swap with an index drawn in [0, i].
template <class R>
void ShuffleWalk(R& range, Generator& random) {
  const auto count = static_cast<int>(std::ranges::size(range));
  for (int i = count - 1; i >= 1; --i) {
    const int j = random.Next(0, i + 1);
    using std::swap;
    swap(range[static_cast<size_t>(i)], range[static_cast<size_t>(j)]);
  }
}

template <class R>
std::string RangeText(const R& range) {
  std::string text = fmt::format("[{}]:\n", std::ranges::size(range));
  bool first = true;
  for (const auto& element : range) {
    if (!first) text += ",\n";
    first = false;
    text += '\t';
    text += ElementText(element);
  }
  return text;
}

inline int NonNegativeRemainder(int index, int count) {
  const int remainder = index % count;
  return remainder < 0 ? remainder + count : remainder;
}

template <class R>
void RequireElements(const R& range, const char* operation) {
  if (std::ranges::empty(range))
    throw std::out_of_range(std::string(operation) + " needs at least one element");
}
}  // namespace detail

namespace Tools::Extensions {

namespace ArrayExtension {
/// The first element; the default value for an empty array.
template <std::ranges::random_access_range R>
std::ranges::range_value_t<R> First(const R& array) {
  return std::ranges::empty(array) ? std::ranges::range_value_t<R>{} : *std::ranges::begin(array);
}
/// The last element; the default value for an empty array.
template <std::ranges::random_access_range R>
std::ranges::range_value_t<R> Last(const R& array) {
  const auto count = std::ranges::size(array);
  return count == 0 ? std::ranges::range_value_t<R>{} : std::ranges::begin(array)[count - 1];
}
/// An element drawn with the engine's random generator; the default value for an empty array.
template <std::ranges::random_access_range R>
std::ranges::range_value_t<R> Random(const R& array) {
  const auto count = static_cast<int>(std::ranges::size(array));
  if (count == 0) return {};
  return std::ranges::begin(array)[Engine::Current().Rand().Range(0, count)];
}
/// The index of the first element equal to `element`, or -1.
template <std::ranges::random_access_range R, class T>
int IndexOf(const R& array, const T& element) {
  const auto found = std::ranges::find(array, element);
  return found == std::ranges::end(array)
             ? -1
             : static_cast<int>(std::ranges::distance(std::ranges::begin(array), found));
}
/// "[count]:\n" and then each element behind a tab, the elements separated by ",\n".
template <std::ranges::random_access_range R>
std::string GetString(const R& array) {
  return detail::RangeText(array);
}
/// Writes GetString to the engine log.
template <std::ranges::random_access_range R>
void Print(const R& array) {
  Engine::Current().Logger().Info(GetString(array));
}
/// Shuffles in place with a new clock-seeded generator.
template <std::ranges::random_access_range R>
void Shuffle(R& array) {
  Generator random;
  detail::ShuffleWalk(array, random);
}
/// A shuffled copy.
template <class T>
std::vector<T> Shuffled(const std::vector<T>& array) {
  std::vector<T> copy = array;
  Shuffle(copy);
  return copy;
}
}  // namespace ArrayExtension

namespace ListExtension {
/// The element at `index` clamped into [0, count - 1]. Throws std::out_of_range when empty.
template <class T>
const T& ClampElement(const std::vector<T>& list, int index) {
  detail::RequireElements(list, "ClampElement");
  return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}
/// The element at `index` modulo count; a negative index counts from the end.
template <class T>
const T& LoopElement(const std::vector<T>& list, int index) {
  detail::RequireElements(list, "LoopElement");
  return list[static_cast<size_t>(
      detail::NonNegativeRemainder(index, static_cast<int>(list.size())))];
}
/// Walks the list forth and back: count 3 gives 0, 1, 2, 2, 1, 0, 0, 1, 2 for index 0 to 8.
template <class T>
const T& PingPongElement(const std::vector<T>& list, int index) {
  detail::RequireElements(list, "PingPongElement");
  const int count = static_cast<int>(list.size());
  int i = detail::NonNegativeRemainder(index, count);
  const int pass = (index - i) / count;
  if (pass % 2 != 0) i = count - 1 - i;
  return list[static_cast<size_t>(i)];
}
/// An element drawn with `random`, or with a new clock-seeded generator.
template <class T>
const T& RandomElement(const std::vector<T>& list, Generator* random = nullptr) {
  detail::RequireElements(list, "RandomElement");
  std::optional<Generator> own;
  Generator& draw = random ? *random : own.emplace();
  return list[static_cast<size_t>(draw.Next(0, static_cast<int>(list.size())))];
}
template <class T>
bool IsInRange(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size();
}
/// A new list of the first `count` elements (all of them when there are fewer).
template <class T>
std::vector<T> GetFirstXItem(const std::vector<T>& list, int count) {
  const size_t taken = std::min(list.size(), static_cast<size_t>(std::max(count, 0)));
  return std::vector<T>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(taken));
}
template <class T>
std::string GetString(const std::vector<T>& list) {
  return detail::RangeText(list);
}
template <class T>
void Print(const std::vector<T>& list) {
  Engine::Current().Logger().Info(GetString(list));
}
/// Shuffles in place with `random`, or with a new clock-seeded generator.
template <class T>
void Shuffle(std::vector<T>& list, Generator* random = nullptr) {
  std::optional<Generator> own;
  detail::ShuffleWalk(list, random ? *random : own.emplace());
}
template <class T>
std::vector<T> Shuffled(const std::vector<T>& list, Generator* random = nullptr) {
  std::vector<T> copy = list;
  Shuffle(copy, random);
  return copy;
}
}  // namespace ListExtension

namespace IEnumerableExtensions {
/// A new list: the elements of `base` in order, then `element`.
template <class T>
std::vector<T> Add(const std::vector<T>& base, T element) {
  std::vector<T> result = base;
  result.push_back(std::move(element));
  return result;
}
/// 0 for an empty list, else an index drawn with the engine's random generator.
template <class T>
int GetRandomIndex(const std::vector<T>& list) {
  if (list.empty()) return 0;
  return Engine::Current().Rand().Range(0, static_cast<int>(list.size()));
}
/// The default value for an empty list, else the element at GetRandomIndex.
template <class T>
T GetRandomElement(const std::vector<T>& list) {
  if (list.empty()) return T{};
  return list[static_cast<size_t>(GetRandomIndex(list))];
}
/// Walks from the last index down; each element for which `filter` holds is removed by value
/// (the first equal element goes). Returns the list.
template <class T, class F>
std::vector<T>& RemoveFilter(std::vector<T>& list, F&& filter) {
  for (size_t i = list.size(); i-- > 0;) {
    if (i >= list.size() || !filter(list[i])) continue;
    const T matched = list[i];
    list.erase(std::find(list.begin(), list.end(), matched));
  }
  return list;
}
/// As RemoveFilter, appending `replacement` at the end once for each element removed.
template <class T, class F>
std::vector<T>& ReplaceFilter(std::vector<T>& list, const T& replacement, F&& filter) {
  for (size_t i = list.size(); i-- > 0;) {
    if (i >= list.size() || !filter(list[i])) continue;
    const T matched = list[i];
    list.erase(std::find(list.begin(), list.end(), matched));
    list.push_back(replacement);
  }
  return list;
}
}  // namespace IEnumerableExtensions

namespace RandomUtils {
/// True when `successRate` is at least a draw in [0, 1] of the engine's random generator.
inline bool RandomBool(float successRate) {
  return successRate >= Engine::Current().Rand().Value();
}
}  // namespace RandomUtils

}  // namespace Tools::Extensions

// Beside the JSON conversions of the same name.
namespace DictionnaryExtensions {
/// Copies every entry of `other` into `dictionary`; an existing key takes the new value only
/// with `replace`.
template <class Map>
void Add(Map& dictionary, const Map& other, bool replace) {
  for (const auto& [key, value] : other) {
    auto found = dictionary.find(key);
    if (found == dictionary.end())
      dictionary.emplace(key, value);
    else if (replace)
      found->second = value;
  }
}
/// Clears the list under every key; the keys stay.
template <class Map>
void DeepClear(Map& dictionary) {
  for (auto& entry : dictionary) entry.second.clear();
}
/// "Directory<Key, Value> :" and then "\nKey : k - Value : v" for each entry.
template <class Map>
std::string GetString(const Map& dictionary) {
  std::string text = "Directory<" + detail::TypeName<typename Map::key_type>() + ", " +
                     detail::TypeName<typename Map::mapped_type>() + "> :";
  for (const auto& [key, value] : dictionary)
    text += "\nKey : " + detail::ElementText(key) + " - Value : " + detail::ElementText(value);
  return text;
}
}  // namespace DictionnaryExtensions

}  // namespace cf
