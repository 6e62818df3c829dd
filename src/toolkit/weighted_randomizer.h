#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "toolkit/generator.h"

namespace cf {

/// Draws items with chances in proportion to their weights. As a component's field it reads
/// from content as {"pool": [{"weight": 1, "item": ...}, ...]}.
template <class T>
class WeightedRandomizer {
 public:
  struct Entry {
    double weight = 0;
    T item{};
  };

  WeightedRandomizer() = default;
  WeightedRandomizer(double weight, T item) { Add(weight, std::move(item)); }
  explicit WeightedRandomizer(Entry entry) { Add(std::move(entry)); }

  void Add(double weight, T item) { pool.push_back(Entry{weight, std::move(item)}); }
  void Add(Entry entry) { pool.push_back(std::move(entry)); }
  void AddRange(const std::vector<Entry>& entries) {
    pool.insert(pool.end(), entries.begin(), entries.end());
  }

  /// One weighted draw: a dice in [0, total) from `rng`, or in [0, total] from the engine's
  /// generator, walked down the entries in order. A dice at the very top of the range, or above
  /// a total rounded up, picks the last entry of positive weight. Throws std::logic_error
  /// "Cannot call next on a empty pool !" without entries, and when no weight is positive.
  const T& RandomElement(Generator* rng = nullptr) const {
    if (pool.empty()) throw std::logic_error("Cannot call next on a empty pool !");
    double sum = 0;
    for (const Entry& entry : pool) sum += entry.weight;
    const float total = static_cast<float>(sum);
    double dice = rng ? rng->NextDouble() * total
                      : static_cast<double>(Engine::Current().Rand().Range(0.0f, total));
    const Entry* lastPositive = nullptr;
    for (const Entry& entry : pool) {
      if (dice < entry.weight) return entry.item;
      dice -= entry.weight;
      if (entry.weight > 0) lastPositive = &entry;
    }
    if (!lastPositive) throw std::logic_error("Cannot draw: no entry has a positive weight");
    return lastPositive->item;
  }

  /// Divides every weight by their total, so that they add up to 1; nothing when the total is 0.
  void Normalize() {
    double total = 0;
    for (const Entry& entry : pool) total += entry.weight;
    if (total == 0) return;
    for (Entry& entry : pool) entry.weight /= total;
  }

  /// The entries in insertion order.
  auto begin() const { return pool.begin(); }
  auto end() const { return pool.end(); }
  size_t Count() const { return pool.size(); }

  std::vector<Entry> pool;
};

template <class T>
struct ValueCodec<WeightedRandomizer<T>> {
  using Randomizer = WeightedRandomizer<T>;
  static std::string Name() { return "weighted list of " + ValueCodec<T>::Name(); }
  static void Read(Randomizer& value, const JSONNode& json, ReadContext& context) {
    if (!json.IsObject()) context.Fail(json, "expected an object with a \"pool\" array");
    const JSONNode& pool = json["pool"];
    value.pool.clear();
    if (pool.IsAbsent()) return;
    if (!pool.IsArray()) context.Fail(pool, "expected an array of {\"weight\", \"item\"}");
    for (size_t i = 0; i < pool.Count(); ++i) {
      const JSONNode& entry = pool[i];
      if (!entry.IsObject()) context.Fail(entry, "expected {\"weight\": number, \"item\": ...}");
      typename Randomizer::Entry read;
      ValueCodec<double>::Read(read.weight, entry["weight"], context);
      ValueCodec<T>::Read(read.item, entry["item"], context);
      value.pool.push_back(std::move(read));
    }
  }
  static JSONPtr Write(const Randomizer& value, WriteContext& context) {
    auto pool = MakeJSONArray();
    for (const auto& entry : value.pool) {
      auto written = MakeJSONObject();
      written->Set("weight", ValueCodec<double>::Write(entry.weight, context));
      written->Set("item", ValueCodec<T>::Write(entry.item, context));
      pool->Add(written);
    }
    auto object = MakeJSONObject();
    object->Set("pool", pool);
    return object;
  }
  static void Copy(Randomizer& to, const Randomizer& from, CopyContext& context) {
    to.pool.resize(from.pool.size());
    for (size_t i = 0; i < from.pool.size(); ++i) {
      to.pool[i].weight = from.pool[i].weight;
      ValueCodec<T>::Copy(to.pool[i].item, from.pool[i].item, context);
    }
  }
};

}  // namespace cf
