#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.h"

namespace cf {

class StaticDatabase;

/// Base of the game's data assets (cities, biomes, worlds, buyables...): an id that save records
/// and look-ups use.
class BaseData : public Asset {
 public:
  static void Describe(TypeBuilder<BaseData>& type);
  /// Nothing in the running game calls it.
  virtual void OnCreated(StaticDatabase& database) { (void)database; }

  int32_t id = -1;  ///< -1 when unset.
};

/// One listed asset and where it came from.
struct DBData {
  static void Describe(TypeBuilder<DBData>& type);
  Ref<Asset> asset;
  std::string path;  ///< The asset's path in the authoring project; may be empty.
};

/// The assets listed under one type name.
struct TypeData {
  static void Describe(TypeBuilder<TypeData>& type);
  std::string typeName;
  std::vector<DBData> assets;
};

/// One data asset listing all the others, grouped by type name:
/// {"type": "Framework.Data.StaticData.StaticDatabase", "typeDatas": [{"typeName":
/// "Framework.Data.StaticData.BuyableData", "assets": [{"asset": "data/earthquake"}]}]}.
/// A type's key is its full name; a look-up by a key that names no group gathers every group
/// whose name contains it. Main thread only.
class StaticDatabase final : public Asset {
 public:
  static void Describe(TypeBuilder<StaticDatabase>& type);

  /// The list for `specificKey`, or for the type's full name when the key is empty. A key that
  /// names no group joins, in order, the lists of every group whose name contains it; without a
  /// specific key that joined list is kept as a new group for later look-ups.
  std::vector<DBData> GetDBDatas(const TypeInfo& type, std::string_view specificKey = {});
  template <class T>
  std::vector<DBData> GetDBDatas(std::string_view specificKey = {}) {
    return GetDBDatas(Engine::Current().Types().Get<T>(), specificKey);
  }
  std::vector<Ref<Asset>> GetAssets(const TypeInfo& type, std::string_view specificKey = {});
  /// The assets of GetDBDatas as T, in list order; an asset that is not a T stands as null.
  template <class T>
  std::vector<Ref<T>> GetAssets(std::string_view specificKey = {}) {
    std::vector<Ref<T>> assets;
    for (const Ref<Asset>& asset : GetAssets(Engine::Current().Types().Get<T>(), specificKey))
      assets.push_back(asset.template As<T>());
    return assets;
  }

  /// Rebuilds the look-up from the groups; a later group of the same name wins.
  void PopulateDict();
  void Clear();

  // Authoring: not used by the game at run time.
  /// Lists `asset` under `key`, or under the type's full name when the key is empty.
  void AddAsset(Ref<Asset> asset, const TypeInfo& type, std::string_view key = {});
  template <class T>
  void AddAsset(Ref<T> asset, std::string_view key = {}) {
    AddAsset(Ref<Asset>(asset), Engine::Current().Types().Get<T>(), key);
  }
  /// The first entry with this path, walking the groups and then their assets in order.
  bool TryGetDBDataByPath(std::string_view path, DBData& found, TypeData& group) const;
  /// Removes the first entry with this path; whether there was one.
  bool RemoveAssetByPath(std::string_view path);
  /// The first entry of `assets` that lists `asset`, or null.
  static const DBData* GetDBDataByAsset(const std::vector<DBData>& assets, const Ref<Asset>& asset);

  std::vector<TypeData> typeDatas;

 protected:
  void OnLoaded() override { PopulateDict(); }

 private:
  std::unordered_map<std::string, size_t> typeDatasDict;  ///< Name to index in typeDatas.
};

}  // namespace cf
