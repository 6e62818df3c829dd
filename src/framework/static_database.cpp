/*
 * Keeps asset lists grouped by type name and answers look-ups through a dictionary of indexes into
 * the group list. A look-up tries the dictionary, then scans the groups, then joins partial name
 * matches. The dictionary stores positions, so code that adds, removes or reorders groups must
 * rebuild it, while edits inside a group leave it valid. Look-ups hand out copies of the lists.
 */
#include "framework/static_database.h"

#include <algorithm>

namespace cf {

void BaseData::Describe(TypeBuilder<BaseData>& type) {
  type.Named("Framework.Data.StaticData.BaseData").Base<Asset>().Field("id", &BaseData::id);
}

void DBData::Describe(TypeBuilder<DBData>& type) {
  type.Named("Framework.Data.StaticData.DBData")
      .Field("asset", &DBData::asset)
      .Field("path", &DBData::path);
}

void TypeData::Describe(TypeBuilder<TypeData>& type) {
  type.Named("Framework.Data.StaticData.TypeData")
      .Field("typeName", &TypeData::typeName)
      .Field("assets", &TypeData::assets);
}

void StaticDatabase::Describe(TypeBuilder<StaticDatabase>& type) {
  type.Named("Framework.Data.StaticData.StaticDatabase")
      .Base<Asset>()
      .Field("typeDatas", &StaticDatabase::typeDatas);
}

void StaticDatabase::PopulateDict() {
  typeDatasDict.clear();
  // Later indexes overwrite earlier ones, so names A, B, A give A the index 2.
  for (size_t i = 0; i < typeDatas.size(); ++i) typeDatasDict[typeDatas[i].typeName] = i;
}

void StaticDatabase::Clear() {
  typeDatas.clear();
  typeDatasDict.clear();
}

std::vector<DBData> StaticDatabase::GetDBDatas(const TypeInfo& type, std::string_view specificKey) {
  const std::string key = specificKey.empty() ? type.FullName() : std::string(specificKey);
  if (auto found = typeDatasDict.find(key); found != typeDatasDict.end())
    return typeDatas[found->second].assets;
  // The group list is public, so a group added directly may not be in the dictionary yet; finding
  // it here triggers a rebuild, after which at() cannot miss.
  if (std::any_of(typeDatas.begin(), typeDatas.end(),
                  [&](const TypeData& group) { return group.typeName == key; })) {
    PopulateDict();
    return typeDatas[typeDatasDict.at(key)].assets;
  }
  // A key of "Data.Buyable" matches "Framework.Data.StaticData.BuyableData" here. No match leaves
  // the list empty.
  TypeData joined{key, {}};
  for (const TypeData& group : typeDatas)
    if (group.typeName.find(key) != std::string::npos)
      joined.assets.insert(joined.assets.end(), group.assets.begin(), group.assets.end());
  // A partial key is joined again at each call; a type's join is stored, even when empty, so its
  // next look-up ends at the dictionary.
  if (!specificKey.empty()) return joined.assets;
  typeDatas.push_back(std::move(joined));
  typeDatasDict[key] = typeDatas.size() - 1;
  return typeDatas.back().assets;
}

std::vector<Ref<Asset>> StaticDatabase::GetAssets(const TypeInfo& type,
                                                  std::string_view specificKey) {
  std::vector<Ref<Asset>> assets;
  // Null assets are kept, so positions match those of GetDBDatas.
  for (const DBData& entry : GetDBDatas(type, specificKey)) assets.push_back(entry.asset);
  return assets;
}

void StaticDatabase::AddAsset(Ref<Asset> asset, const TypeInfo& type, std::string_view key) {
  const std::string name = key.empty() ? type.FullName() : std::string(key);
  auto group = std::find_if(typeDatas.begin(), typeDatas.end(),
                            [&](const TypeData& entry) { return entry.typeName == name; });
  if (group == typeDatas.end()) {
    typeDatas.push_back(TypeData{name, {}});
    // push_back may move the storage, so the iterator is taken again.
    group = typeDatas.end() - 1;
  }
  group->assets.push_back(DBData{asset, asset ? asset->Path() : std::string()});
  PopulateDict();
}

bool StaticDatabase::TryGetDBDataByPath(std::string_view path, DBData& found,
                                        TypeData& group) const {
  for (const TypeData& entry : typeDatas)
    for (const DBData& data : entry.assets)
      if (data.path == path) {
        // Both outputs are copies, and they stay untouched when nothing matches.
        found = data;
        group = entry;
        return true;
      }
  return false;
}

bool StaticDatabase::RemoveAssetByPath(std::string_view path) {
  for (TypeData& entry : typeDatas) {
    auto found = std::find_if(entry.assets.begin(), entry.assets.end(),
                              [&](const DBData& data) { return data.path == path; });
    if (found != entry.assets.end()) {
      // A group left empty stays in place, so the dictionary's indexes still hold.
      entry.assets.erase(found);
      return true;
    }
  }
  return false;
}

// The result points into the caller's vector, so it lasts only until that vector changes or is
// destroyed.
const DBData* StaticDatabase::GetDBDataByAsset(const std::vector<DBData>& assets,
                                               const Ref<Asset>& asset) {
  for (const DBData& data : assets)
    if (data.asset == asset) return &data;
  return nullptr;
}

}  // namespace cf
