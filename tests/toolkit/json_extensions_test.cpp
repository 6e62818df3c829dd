#include "toolkit/json_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/register_types.h"

namespace cf {
namespace {

/// A record of one number, which notes the identifier it was made with.
class Point : public JSONBasedClass {
 public:
  void Init(const std::shared_ptr<JSONObject>& json) override { x = (*json)["x"].AsInt(); }
  void Init(const std::shared_ptr<JSONObject>& json, std::optional<std::string_view> id) override {
    if (id) this->id = std::string(*id);
    JSONBasedClass::Init(json, id);
  }
  std::shared_ptr<JSONObject> ToJSON() const override {
    auto json = MakeJSONObject();
    json->Add("x", x);
    return json;
  }

  int x = -1;
  std::optional<std::string> id;
};

std::shared_ptr<JSONObject> Object(std::string_view text) {
  JSONPtr parsed = JSONNode::Parse(text);
  return std::shared_ptr<JSONObject>(parsed, parsed->AsObject());
}

TEST(JSONBasedClass, ARecordReadsAndWritesAsItsObjectButHasNoChildren) {
  auto point = std::make_shared<Point>();
  point->x = 4;
  EXPECT_TRUE(point->IsObject());
  EXPECT_FALSE(point->IsArray());
  EXPECT_FALSE(point->IsNull());
  EXPECT_EQ(point->Count(), 0u);
  EXPECT_TRUE((*point)["x"].IsAbsent());
  ASSERT_NE(point->AsObject(), nullptr);
  EXPECT_EQ((*point->AsObject())["x"].AsInt(), 4);

  auto array = MakeJSONArray();
  array->Add(point);
  auto holder = MakeJSONObject();
  holder->Add("point", point);
  EXPECT_EQ(array->ToString(), R"([{"x":4}])");
  EXPECT_EQ(holder->ToString(), R"({"point":{"x":4}})");
  point->x = 5;  // a record in a document is written as it is at the time
  EXPECT_EQ(array->ToString(), R"([{"x":5}])");
  EXPECT_EQ(point->Value(), R"({"x":5})");

  EXPECT_THROW((void)point->GetPageIndex("x"), NotImplementedError);
  EXPECT_FALSE(point->IsSame(*point));
  EXPECT_TRUE(point->Update(*point));
}

TEST(JSONBasedClass, AnObjectRecordKeepsItsObject) {
  JSONObjectClass record;
  record.Init(Object(R"({"a":1})"));
  EXPECT_EQ(record.ToString(), R"({"a":1})");
  EXPECT_EQ(record.GetPageIndex("a"), R"({"a":1})");
  record.Init(nullptr);
  EXPECT_EQ(record.ToString(), "{}");
}

TEST(JSONExtensions, AbsentListsGiveNoneOrAnEmptyArray) {
  for (const JSONPtr& absent : {JSONPtr(), JSONNode::MakeNull(), JSONPtr(MakeJSONObject())})
    EXPECT_FALSE(JSONExtensions::ConvertIntoList<Point>(absent));
  const RecordList<Point>* none = nullptr;
  EXPECT_EQ(JSONExtensions::ConvertIntoJSONArray(none)->ToString(), "[]");
  EXPECT_EQ(JSONExtensions::SetIntoJSONArray(none), nullptr);
  EXPECT_EQ(JSONExtensions::ToJSONSecure(std::shared_ptr<Point>())->ToString(), "{}");
}

TEST(JSONExtensions, ConvertingAListLeavesTheLiveRecordsInTheArray) {
  const JSONPtr array = JSONNode::Parse(R"([{"x": 3}, 7])");
  const std::optional<RecordList<Point>> first = JSONExtensions::ConvertIntoList<Point>(array);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 2u);
  EXPECT_EQ((*first)[0]->x, 3);
  EXPECT_EQ((*first)[1]->x, -1);  // not an object: the record keeps its defaults
  EXPECT_FALSE((*first)[0]->id);  // a list hands no identifier
  EXPECT_EQ(array->At(0), (*first)[0]);
  EXPECT_EQ(array->At(1), (*first)[1]);

  (*first)[1]->x = 8;
  EXPECT_EQ(array->ToString(), R"([{"x":3},{"x":8}])");
  EXPECT_EQ(JSONExtensions::SetIntoList<Point>(*array), *first);
  const std::optional<RecordList<Point>> second = JSONExtensions::ConvertIntoList<Point>(array);
  ASSERT_TRUE(second);
  EXPECT_NE((*second)[1], (*first)[1]);
  EXPECT_EQ((*second)[1]->x, 8);  // made from the first record's ToJSON()
}

TEST(JSONExtensions, DictionariesOfRecordsKeepKeyOrderAndOnlyKeyedOnesGetTheKey) {
  const JSONPtr object = JSONNode::Parse(R"({"b": {"x": 2}, "a": {"x": 1}})");
  const auto records = JSONExtensions::ConvertIntoDictionary<Point>(*object);
  ASSERT_EQ(records.Count(), 2u);
  EXPECT_EQ(records.KeyAt(0), "b");
  EXPECT_EQ(records.At("a")->x, 1);
  EXPECT_EQ(records.At("a")->id, "a");

  const JSONPtr lists = JSONNode::Parse(R"({"x": [], "y": 3, "z": [{}]})");
  const auto listed = JSONExtensions::ConvertIntoListedDictionary<Point>(*lists);
  ASSERT_EQ(listed.Count(), 1u);
  ASSERT_EQ(listed.At("z").size(), 1u);
  EXPECT_FALSE(listed.At("z")[0]->id);
  EXPECT_EQ(JSONExtensions::SetIntoListedDictionary<JSONObject>(*lists).At("z").size(), 1u);
  EXPECT_EQ(JSONExtensions::SetIntoDictionary<JSONArray>(*lists).Count(), 2u);
  EXPECT_EQ(lists->ToString(), R"({"x":[],"y":3,"z":[{}]})");  // the source is left as it was
}

TEST(DictionnaryExtensions, PlainValuesAreWrittenOnlyWhenTheyCarryOne) {
  OrderedDictionary<std::string, std::any> values;
  values.Set("a", 1);
  values.Set("b", 7u);
  values.Set("c", std::string());
  values.Set("d", std::string("x"));
  values.Set("e", nullptr);
  values.Set("f", std::shared_ptr<JSONBasedClass>(std::make_shared<Point>()));
  values.Set("g", 2.5);
  EXPECT_EQ(DictionnaryExtensions::ConvertToJSON(values)->ToString(),
            R"({"a":1,"d":"x","f":{"x":-1},"g":2.5})");

  OrderedDictionary<std::string, RecordList<Point>> lists;
  lists.Set("none", {});
  lists.Set("one", {std::make_shared<Point>()});
  EXPECT_EQ(DictionnaryExtensions::ConvertToJSON(lists)->ToString(),
            R"({"none":[],"one":[{"x":-1}]})");
  const decltype(lists)* absent = nullptr;
  EXPECT_EQ(DictionnaryExtensions::ConvertToJSON(absent), nullptr);
}

TEST(JSONExtensions, FusingObjectsLetsTheLastWinAndDictionariesTheFirst) {
  EXPECT_EQ(JSONExtensions::Fuse({Object(R"({"k":1,"a":0})"), Object(R"({"k":2})")})->ToString(),
            R"({"k":2,"a":0})");
  using Counts = OrderedDictionary<std::string, int>;
  const Counts fused =
      DictionnaryExtensions::Fuse(std::vector<Counts>{{{"k", 1}}, {{"k", 2}, {"j", 3}}});
  EXPECT_EQ(fused, (Counts{{"k", 1}, {"j", 3}}));
}

TEST(JSONExtensions, MergingJoinsObjectsAndArraysOrReplacesValues) {
  const struct {
    bool replace;
    const char* merged;
  } cases[] = {
      {false, R"({"a":1,"o":{"x":1,"y":2},"l":[1,{"p":1,"q":2},9],"k":"kept","n":3})"},
      {true, R"({"a":2,"o":{"x":1,"y":2},"l":[9,{"q":2}],"k":"kept","n":3})"},
  };
  for (const auto& [replace, merged] : cases) {
    auto base = Object(R"({"a": 1, "o": {"x": 1}, "l": [1, {"p": 1}], "k": "kept"})");
    const auto added = Object(R"({"a": 2, "o": {"y": 2}, "l": [9, {"q": 2}], "k": null, "n": 3})");
    EXPECT_EQ(JSONExtensions::Merge(*base, *added, replace).ToString(), merged) << replace;
  }
}

}  // namespace
}  // namespace cf

namespace cf {
namespace {

TEST(JSONExtensions, APictureTravelsAsPngInBase64AndUnreadableBytesGiveNone) {
  Engine engine{{.echoLog = false}};
  render::RegisterTypes(engine.Types());
  Texture2D picture(2, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) picture.SetPixel(x, y, {x * 0.5f, y * 0.25f, 1, 0.5f + x * 0.25f});
  picture.Apply();

  const std::shared_ptr<JSONObject> json = JSONExtensions::ConvertToJSON(picture);
  EXPECT_EQ(json->Keys(), (std::vector<std::string>{"width", "height", "texture"}));
  EXPECT_EQ((*json)["width"].AsInt(), 2);
  EXPECT_EQ((*json)["height"].AsInt(), 3);
  Ref<Texture2D> back = JSONExtensions::ConvertToTexture2D(*json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 2);
  EXPECT_EQ(back->Height(), 3);
  const auto expected = picture.GetPixels32(), got = back->GetPixels32();
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin(), got.end()));

  // The picture's own size wins over the numbers beside it.
  json->Set("width", JSONNode::MakeNumber(40));
  EXPECT_EQ(JSONExtensions::ConvertToTexture2D(*json)->Width(), 2);

  for (const char* text : {"bm90IGEgcGljdHVyZQ==", "not Base64!", ""}) {
    json->Set("texture", JSONNode::MakeString(text));
    EXPECT_FALSE(JSONExtensions::ConvertToTexture2D(*json)) << text;
  }
}

}  // namespace
}  // namespace cf
