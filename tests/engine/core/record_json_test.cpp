/*
 * Checks the conversion between described records and JSON text in both directions. Item and Save
 * list their fields in Describe, and that order is the order of the keys written. Reading fills an
 * existing record, so the tests start from one with known values and compare it as a whole
 * afterwards, using the defaulted equality.
 */
#include "engine/core/record_json.h"

#include <gtest/gtest.h>

#include "engine/core/value_types.h"

namespace cf {
namespace {

struct Item {
  int id = 0;
  std::string label;
  static void Describe(TypeBuilder<Item>& type) {
    type.Named("Test.Item").Field("id", &Item::id).Field("label", &Item::label);
  }
  friend bool operator==(const Item&, const Item&) = default;
};

struct Save {
  int level = 1;
  int64_t coins = 0;
  float ratio = 0;
  std::string motto;
  std::vector<Item> items;
  static void Describe(TypeBuilder<Save>& type) {
    type.Named("Test.Save")
        .Field("level", &Save::level)
        .Field("coins", &Save::coins)
        .Field("ratio", &Save::ratio)
        .Field("motto", &Save::motto)
        .Field("items", &Save::items);
  }
  friend bool operator==(const Save&, const Save&) = default;
};

struct RecordJsonTest : ::testing::Test {
  // No test names the engine; the fixture keeps one in use while records are converted.
  Engine engine{{.echoLog = false}};
};

TEST_F(RecordJsonTest, WritesExactCompactBytesThatReadBackEqual) {
  // The coins value is 2^53 + 1, which a double cannot hold, so it would change if integers passed
  // through floating point.
  const Save save{7, 9007199254740993, 0.1f, R"(say "hi")", {{1, "a"}, {2, "b"}}};
  const std::string text = ToJsonText(save);
  EXPECT_EQ(text, R"({"level":7,"coins":9007199254740993,"ratio":0.1,"motto":"say \"hi\"",)"
                  R"("items":[{"id":1,"label":"a"},{"id":2,"label":"b"}]})");
  Save read;
  FromJsonText(text, read);
  EXPECT_EQ(read, save);
  // The lowest int64_t is spelled as a subtraction because its positive digits alone do not fit
  // the type.
  EXPECT_EQ(
      ToJsonText(Save{0, -9223372036854775807 - 1, 3.4028235e38f, "", {}}),
      R"({"level":0,"coins":-9223372036854775808,"ratio":3.4028235e+38,"motto":"","items":[]})");
}

TEST_F(RecordJsonTest, SkipsUnknownKeysAndKeepsMissingFields) {
  Save read{.level = 5, .motto = "kept"};
  FromJsonText(R"({"coins": 12, "future": {"x": 1}, "items": [{"id": 3, "colour": "red"}]})", read);
  // Level and motto were not in the text and keep their earlier values. The new item has no label
  // in the text, so it keeps the default empty one.
  EXPECT_EQ(read, (Save{5, 12, 0, "kept", {{3, ""}}}));
}

TEST_F(RecordJsonTest, RefusesTextThatIsNotJsonAndValuesOfTheWrongTypeLeavingTheRecord) {
  // Errors start with the record's type, then line and column counted from 1. In the third text
  // the string "many" begins at column 23.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"level": 2, "coins": )", "Test.Save:1:23: the text ends"},
      {"", "Test.Save:1:1: the text holds no JSON value"},
      {R"({"level": 2, "coins": "many"})", "Test.Save:1:23: expected a number"},
      {R"({"items": [{"id": 1.5}]})", "Test.Save:1:19: expected a whole number"},
      {R"([1])", "Test.Save:1:1: expected an object of Test.Save"},
  };
  for (const auto& [text, error] : cases) {
    Save save{.level = 9};
    try {
      FromJsonText(text, save);
      ADD_FAILURE() << text;
    } catch (const ContentError& fault) {
      EXPECT_TRUE(std::string_view(fault.what()).starts_with(error)) << fault.what();
    }
    // Some texts hold a valid level of 2 before the fault, yet the record still has 9: reading
    // takes effect completely or not at all.
    EXPECT_EQ(save, Save{.level = 9});
  }
}

}  // namespace
}  // namespace cf
