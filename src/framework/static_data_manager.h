#pragma once

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/static_database.h"
#include "startup/framework_singleton.h"

namespace cf {

/// How the game looks up its data assets: by type, by a specific key, by id, or sorted by id,
/// in the database set in scene data. Every look-up gives null while no database is set.
class StaticDataManager final : public Framework::Utils::Singleton<StaticDataManager> {
 public:
  static void Describe(TypeBuilder<StaticDataManager>& type);

  Ref<StaticDatabase> Db() const { return db; }
  void SetDb(Ref<StaticDatabase> database) { db = database; }

  /// The assets listed for T (or `specificKey`), an asset that is not a T standing as null;
  /// nullopt without a database.
  template <class T>
  std::optional<std::vector<Ref<T>>> GetAssets(std::string_view specificKey = {}) const {
    if (!db) return std::nullopt;
    return db->GetAssets<T>(specificKey);
  }

  /// The first listed T whose id is `id`, or null.
  template <class T>
  Ref<T> GetAsset(int32_t id, std::string_view specificKey = {}) const {
    static_assert(std::is_base_of_v<BaseData, T>);
    std::optional<std::vector<Ref<T>>> assets = GetAssets<T>(specificKey);
    if (!assets) return nullptr;
    for (const Ref<T>& asset : *assets)
      if (asset && asset->id == id) return asset;
    return nullptr;
  }

  /// The first listed T, or null.
  template <class T>
  Ref<T> GetFirstAsset(std::string_view specificKey = {}) const {
    std::optional<std::vector<Ref<T>>> assets = GetAssets<T>(specificKey);
    if (!assets || assets->empty()) return nullptr;
    return assets->front();
  }

  /// Every listed T by ascending id (equal ids in no fixed order); entries that are not a T are
  /// left out.
  template <class T>
  std::vector<Ref<T>> GetSortedData() const {
    static_assert(std::is_base_of_v<BaseData, T>);
    std::vector<Ref<T>> sorted = GetAssets<T>().value_or(std::vector<Ref<T>>{});
    std::erase_if(sorted, [](const Ref<T>& asset) { return !asset; });
    // Compared directly: a difference of two ids may overflow.
    std::sort(sorted.begin(), sorted.end(),
              [](const Ref<T>& a, const Ref<T>& b) { return a->id < b->id; });
    return sorted;
  }

 private:
  Ref<StaticDatabase> db;
};

}  // namespace cf
