/*
 * Puts untyped values into the data cache, converts them key by key to the typed form, and reads
 * them back through the typed getters. Some checks look at the stored text as well, since that is
 * what a later run has to parse.
 */
#include <gtest/gtest.h>

#include "persistence/data_cache.h"
#include "support/game_on_disk.h"

namespace cf {
namespace {

using test::Object;

class ConversionTest : public test::GameOnDisk {};

TEST_F(ConversionTest, PlainValuesMoveIntoTheTypedSideUnderTheSameKey) {
  DataCache::CacheValue("i", 7);
  DataCache::CacheValue("f", 0.5);
  // The number is 2^53 + 1. Passing through a double would make it end in 992.
  DataCache::CacheValue("l", JSONNode::MakeInteger(9'007'199'254'740'993));  // beyond a double
  DataCache::CacheValue("s", "lava");
  DataCache::CacheValue("b", true);
  DataCache::ConvertIntKey("i");
  DataCache::ConvertFloatKey("f");
  DataCache::ConvertLongKey("l");
  DataCache::ConvertStringKey("s");
  DataCache::ConvertBoolKey("b");
  // Converting a key that holds nothing must neither fail nor create it.
  DataCache::ConvertIntKey("absent");
  DataCache::Save();
  // A new engine has nothing in memory, so the reads below depend on what was stored.
  Restart();
  EXPECT_EQ(DataCache::GetInt("i"), 7);
  EXPECT_EQ(DataCache::GetFloat("f"), 0.5f);
  EXPECT_EQ(DataCache::GetLong("l"), 9'007'199'254'740'993);
  EXPECT_EQ(DataCache::GetString("s"), "lava");
  EXPECT_TRUE(DataCache::GetBool("b"));
  EXPECT_FALSE(Stored().HasKey("absent"));
  EXPECT_EQ(DataCache::GetSavedKeys(), (std::vector<std::string>{"i", "f", "l", "s", "b"}));
}

TEST_F(ConversionTest, ListsAndRecordsTakeTheStoredFormOfAnObject) {
  DataCache::SetObject("levels", std::vector<int>{9});  // held in memory, typed
  // The cached value has to win over the typed 9 still held in memory.
  DataCache::CacheValue("levels", test::Array("[1,2]"));
  DataCache::CacheValue("names", test::Array(R"(["a"])"));
  DataCache::ConvertListKey("levels");
  DataCache::ConvertArrayKey("names");
  EXPECT_EQ(Stored().GetString("levels"), R"({"value":[1,2]})");
  EXPECT_EQ(DataCache::GetObject<std::vector<int>>("levels"), (std::vector<int>{1, 2}));
  EXPECT_EQ(DataCache::GetObject<std::vector<std::string>>("names"),
            (std::vector<std::string>{"a"}));
  EXPECT_FALSE(DataCache::IsTransferingData());
}

TEST_F(ConversionTest, ADictionaryKeepsItsOrderAndQuotesOnlyTextKeys) {
  DataCache::CacheJSONObject("named", Object(R"({"b":2,"a":1})"));
  DataCache::CacheJSONObject("numbered", Object(R"({"value":{"10":"x","2":"y"}})"));
  // Only keys that are valid JSON numbers lose their quotes. A leading zero or blank rules that
  // out, so "01" and " 3" stay text.
  DataCache::CacheJSONObject("mixed", Object(R"({"-2.5":true,"01":false," 3":null})"));
  for (const char* key : {"named", "numbered", "mixed"}) DataCache::ConvertDictionaryKey(key);
  EXPECT_EQ(Stored().GetString("named"), R"({"keys":["b","a"],"values":[2,1]})");
  EXPECT_EQ(Stored().GetString("numbered"), R"({"keys":[10,2],"values":["x","y"]})");
  EXPECT_EQ(Stored().GetString("mixed"), R"({"keys":[-2.5,"01"," 3"],"values":[true,false,null]})");
  // The stored text keeps the order b, a; the std::map read from it sorts its keys.
  EXPECT_EQ((DataCache::GetDictionary<std::string, int>("named")),
            (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ((DataCache::GetDictionary<int, std::string>("numbered")),
            (std::map<int, std::string>{{2, "y"}, {10, "x"}}));
}

}  // namespace
}  // namespace cf
