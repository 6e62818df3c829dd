#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace cf {

/// A dictionary that keeps its keys in the order they were first added, as records and settings
/// list them. It holds its keys and values as two lists, index by index, which is also how it is
/// stored (see SerializableDictionary). Lookups walk the keys: it is meant for the small tables of
/// records and settings, not for thousands of entries.
///
/// Keys need only ==. Iterating gives pairs of references, `for (auto [key, value] : d)`; for a
/// dictionary of bools the value is the list's bit reference.
template <class K, class V>
class OrderedDictionary {
  using Values = std::vector<V>;

 public:
  using key_type = K;
  using mapped_type = V;
  using reference = typename Values::reference;
  using const_reference = typename Values::const_reference;

  OrderedDictionary() = default;
  /// A later entry of the same key replaces the earlier one's value.
  OrderedDictionary(std::initializer_list<std::pair<K, V>> entries) {
    for (const auto& [key, value] : entries) Set(key, value);
  }

  /// Entries pair keys and values of the same index; a key without a value (in hand-written
  /// content) is no entry.
  size_t Count() const { return std::min(keys.size(), values.size()); }
  bool Empty() const { return Count() == 0; }

  bool ContainsKey(const K& key) const { return IndexOf(key) < Count(); }
  /// The value of `key`, or none.
  std::optional<V> Get(const K& key) const {
    const size_t at = IndexOf(key);
    if (at == Count()) return std::nullopt;
    return values[at];
  }
  /// The value of `key`; throws std::out_of_range when there is none.
  const_reference At(const K& key) const {
    const size_t at = IndexOf(key);
    if (at == Count()) throw std::out_of_range("the dictionary has no such key");
    return values[at];
  }
  /// The value of `key`, added with its default at the end when missing.
  reference operator[](const K& key) {
    const size_t at = IndexOf(key);
    if (at < Count()) return values[at];
    Append(key, V{});
    return values.back();
  }

  /// Sets the value of `key`; an existing key keeps its place.
  void Set(const K& key, V value) {
    const size_t at = IndexOf(key);
    if (at < Count())
      values[at] = std::move(value);
    else
      Append(key, std::move(value));
  }
  /// Adds `key` at the end; false, changing nothing, when it is there already.
  bool TryAdd(const K& key, V value) {
    if (ContainsKey(key)) return false;
    Append(key, std::move(value));
    return true;
  }
  bool Remove(const K& key) {
    const size_t at = IndexOf(key);
    if (at == Count()) return false;
    keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
  }
  void Clear() {
    keys.clear();
    values.clear();
  }

  /// The entry at `index`, in key order.
  const K& KeyAt(size_t index) const { return keys.at(index); }
  reference ValueAt(size_t index) { return values.at(index); }
  const_reference ValueAt(size_t index) const { return values.at(index); }

  template <bool Constant>
  class Iterator {
    using Owner = std::conditional_t<Constant, const OrderedDictionary, OrderedDictionary>;
    using Value = std::conditional_t<Constant, const_reference, reference>;

   public:
    Iterator(Owner* owner, size_t index) : owner(owner), index(index) {}
    std::pair<const K&, Value> operator*() const {
      return {owner->keys[index], owner->values[index]};
    }
    Iterator& operator++() {
      ++index;
      return *this;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index == b.index; }

   private:
    Owner* owner;
    size_t index;
  };
  Iterator<false> begin() { return {this, 0}; }
  Iterator<false> end() { return {this, Count()}; }
  Iterator<true> begin() const { return {this, 0}; }
  Iterator<true> end() const { return {this, Count()}; }

  friend bool operator==(const OrderedDictionary& a, const OrderedDictionary& b) {
    return a.Count() == b.Count() &&
           std::equal(a.keys.begin(), a.keys.begin() + a.Count(), b.keys.begin()) &&
           std::equal(a.values.begin(), a.values.begin() + a.Count(), b.values.begin());
  }

 protected:
  /// Position of `key` among the entries, or Count().
  size_t IndexOf(const K& key) const {
    const size_t count = Count();
    for (size_t i = 0; i < count; ++i)
      if (keys[i] == key) return i;
    return count;
  }
  void Append(const K& key, V value) {
    keys.resize(Count());  // drops keys that had no value, so that the lists stay paired
    values.resize(Count());
    keys.push_back(key);
    values.push_back(std::move(value));
  }

  std::vector<K> keys;
  std::vector<V> values;
};

}  // namespace cf
