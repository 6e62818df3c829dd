/*
 * Checks the static database: reading it from JSON content, finding assets by type, id, key and
 * path, and sorting them by id. Content tests write files into a temporary assets folder and load
 * them; the others build assets in memory with Made and put them into a database directly.
 * StaticDataManager answers from whatever database SetDb gave it, so without that call its lookups
 * come back empty.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "framework/buyable_data.h"
#include "framework/register_types.h"
#include "framework/static_data_manager.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

class CityData final : public BaseData {
 public:
  static void Describe(TypeBuilder<CityData>& type) {
    type.Named("Test.CityData").Base<BaseData>();
  }
};

struct StaticDataTest : ::testing::Test {
  // Must stay above the engine, which takes this folder's path when it is initialised, just as
  // assets needs the engine before it.
  test::TempDir assetsFolder;
  Engine engine{{.assetsFolder = assetsFolder.Path(), .echoLog = false}};
  Assets& assets = engine.Static<Assets>();

  StaticDataTest() {
    framework::RegisterTypes(engine.Types());
    engine.Types().Register<CityData>();
  }
  // The path is given without extension, the same form in which assets name each other. Folders
  // are created first because ofstream does not make them.
  void WriteAsset(const std::string& path, const std::string& json) {
    std::filesystem::create_directories((assetsFolder / path).parent_path());
    std::ofstream(assetsFolder / (path + ".json")) << json;
  }
  template <class T>
  Ref<T> Made(int32_t id) {
    Ref<T> asset = assets.Create<T>();
    asset->id = id;
    return asset;
  }
  static std::vector<int32_t> Ids(const std::vector<DBData>& list) {
    std::vector<int32_t> ids;
    // Expects entries that hold a BaseData: the result of the cast is used without a check.
    for (const DBData& entry : list) ids.push_back(entry.asset.As<BaseData>()->id);
    return ids;
  }
};

TEST_F(StaticDataTest, FindsAssetsOfTheDatabaseReadFromContent) {
  WriteAsset("data/price", R"({"type": "Framework.Data.FunctionData", "functionType": "Linear",
                               "baseValue": 100, "value": 50})");
  WriteAsset("data/quake", R"({"type": "Framework.Data.StaticData.BuyableData", "id": 3,
                               "buyableName": "Quake", "priceFunctionData": "data/price"})");
  WriteAsset("data/wallet", R"({"type": "Framework.Data.StaticData.UpgradeProfileData", "id": 1,
                                "initialCoins": 40})");
  // The chain is followed by path: the database names the quake, and the quake names its price
  // function.
  WriteAsset("data/db", R"({"type": "Framework.Data.StaticData.StaticDatabase", "typeDatas": [
      {"typeName": "Framework.Data.StaticData.BuyableData", "assets": [{"asset": "data/quake"}]},
      {"typeName": "Framework.Data.StaticData.UpgradeProfileData",
       "assets": [{"asset": "data/wallet", "path": "Assets/Data/Wallet.asset"}]}]})");
  StaticDataManager& manager = *StaticDataManager::Instance();
  manager.SetDb(assets.Load<StaticDatabase>("data/db"));
  Ref<BuyableData> quake = manager.GetAsset<BuyableData>(3);
  ASSERT_TRUE(quake);
  EXPECT_EQ(quake->buyableName, "Quake");
  // Linear pricing: 100 + 50 * 2 = 200.
  EXPECT_EQ(quake->GetPriceFromLevel(2), 200);
  EXPECT_EQ(manager.GetFirstAsset<UpgradeProfileData>()->initialCoins, 40);
  EXPECT_FALSE(manager.GetAsset<BuyableData>(4));
  DBData found;
  TypeData group;
  // Searches by the "path" text stored in the entry, which differs from the "data/wallet" it is
  // loaded by.
  EXPECT_TRUE(manager.Db()->TryGetDBDataByPath("Assets/Data/Wallet.asset", found, group));
  EXPECT_EQ(group.typeName, "Framework.Data.StaticData.UpgradeProfileData");
  EXPECT_TRUE(manager.Db()->RemoveAssetByPath("Assets/Data/Wallet.asset"));
  // Once removed by path, the asset is no longer found by type either.
  EXPECT_FALSE(manager.GetFirstAsset<UpgradeProfileData>());
}

TEST_F(StaticDataTest, AKeyNamingNoGroupJoinsEveryGroupThatContainsIt) {
  Ref<StaticDatabase> db = assets.Create<StaticDatabase>();
  // The middle group holds a city too, but its name does not contain the key, so id 9 must stay
  // out of the results.
  db->typeDatas = {{"Test.CityData.Small", {{Made<CityData>(1), ""}}},
                   {"Other", {{Made<CityData>(9), ""}}},
                   {"Test.CityData.Big", {{Made<CityData>(2), ""}, {Made<CityData>(3), ""}}}};
  db->PopulateDict();
  EXPECT_EQ(Ids(db->GetDBDatas<CityData>("CityData")), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(db->typeDatas.size(), 3u);  // a specific key keeps nothing
  // Without a key the type's own name is used. The first call joins the two matching groups and
  // stores them as a fourth; the second call finds that group and adds nothing.
  EXPECT_EQ(Ids(db->GetDBDatas<CityData>()), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Ids(db->GetDBDatas<CityData>()), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(db->typeDatas.size(), 4u);  // the type's own key is kept once
  EXPECT_EQ(db->typeDatas.back().typeName, "Test.CityData");
}

TEST_F(StaticDataTest, SortsByIdAndGivesNullWithoutADatabase) {
  StaticDataManager& manager = *StaticDataManager::Instance();
  EXPECT_FALSE(manager.GetAssets<CityData>());
  EXPECT_FALSE(manager.GetFirstAsset<CityData>());
  EXPECT_TRUE(manager.GetSortedData<CityData>().empty());

  Ref<StaticDatabase> db = assets.Create<StaticDatabase>();
  // The two extremes catch an ordering by subtraction, which would overflow between them.
  const int32_t lowest = std::numeric_limits<int32_t>::min();
  const int32_t highest = std::numeric_limits<int32_t>::max();
  for (int32_t id : {3, highest, 1, lowest, 2}) db->AddAsset(Made<CityData>(id));
  // Filed under the city type, so a search for BuyableData does not find it. The sorted list skips
  // it, while GetAssets keeps its place: 5 cities and one null make 6.
  db->AddAsset(Ref<Asset>(Made<BuyableData>(0)), engine.Types().Get<CityData>());  // not a city
  manager.SetDb(db);
  std::vector<int32_t> sorted;
  for (const Ref<CityData>& city : manager.GetSortedData<CityData>()) sorted.push_back(city->id);
  EXPECT_EQ(sorted, (std::vector<int32_t>{lowest, 1, 2, 3, highest}));
  EXPECT_FALSE(manager.GetFirstAsset<BuyableData>());
  EXPECT_EQ(manager.GetAssets<CityData>()->size(), 6u);  // the stranger stands as null
  EXPECT_FALSE(manager.GetAssets<CityData>()->back());
}

}  // namespace
}  // namespace cf
