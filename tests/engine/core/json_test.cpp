/*
 * Builds, changes, parses and writes JSON trees and compares the results mostly as text. Objects
 * keep their keys in insertion order, so a written string also shows where a key stands. Reading
 * is lenient: a missing key or index gives a shared absent node that can be indexed further and
 * converts to zero, false or empty text. Parsing is strict and reports the message with line and
 * column.
 */
#include "engine/core/json.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace cf {
namespace {

// Joins the keys in their stored order with a comma after each, the last one included.
std::string Keys(const JSONNode& node) {
  std::string keys;
  for (const auto& key : node.Keys()) keys += key + ",";
  return keys;
}

TEST(JSONObject, AddReplacesInPlaceAndSkipsEmptyValues) {
  auto object = MakeJSONObject();
  object->Add("a", 1);
  object->Add("b", "two");
  object->Add("c", true);
  object->Add("b", 2.5);  // replaces, keeping the key where it was

  object->Add("", 9);                          // empty key
  object->Add("d", JSONPtr());                 // null pointer
  object->Add("d", JSONNode::MakeNull());      // JSON null
  object->Add("d", "");                        // empty text
  object->Add("a", "");                        // an empty value does not wipe a key either
  object->Add("e", MakeJSONObject());          // an empty object still has text: "{}"
  object->Add("f", JSONPtr(MakeJSONArray()));  // and so has an empty array

  EXPECT_EQ(object->ToString(), R"({"a":1,"b":2.5,"c":true,"e":{},"f":[]})");
}

// Set differs from Add in refusing nothing: a null pointer becomes a JSON null, and an empty key
// or text is stored as it is.
TEST(JSONObject, SetStoresAnyValue) {
  auto object = MakeJSONObject();
  object->Add("a", 1);
  object->Add("b", 2);
  object->Set("a", nullptr);
  object->Set("", JSONNode::MakeString(""));
  EXPECT_EQ(object->ToString(), R"({"a":null,"b":2,"":""})");
  EXPECT_TRUE((*object)["a"].IsNull());
  EXPECT_TRUE(object->HasKey("a"));
}

TEST(JSONObject, LargeObjectKeepsLookupsRightThroughChanges) {
  auto object = MakeJSONObject();
  for (int i = 0; i < 20; ++i) object->Add(fmt::format("k{}", i), i);
  // Replaces the value in place, so the count stays at 20 through this line.
  object->Add("k15", 150);
  // Remove returns the value it took out, and null when the key is not there. The keys behind k3
  // each move up one place, so lookups by name have to follow: k4 is now at index 3.
  ASSERT_NE(object->Remove("k3"), nullptr);
  EXPECT_EQ(object->Remove("k3"), nullptr);
  object->Set("k3", JSONNode::MakeNumber(33));

  EXPECT_EQ(object->Count(), 20u);
  EXPECT_EQ((*object)["k15"].AsInt(), 150);
  EXPECT_EQ((*object)["k19"].AsInt(), 19);
  EXPECT_EQ((*object)["k4"].AsInt(), 4);
  EXPECT_EQ((*object)[19].AsInt(), 33);  // re-added at the end
  EXPECT_EQ(object->Keys()[3], "k4");

  // The copy must do its own lookups: removing k0 from the original shifts the original's entries
  // but leaves those of the copy alone.
  JSONObject copy = *object;
  object->Remove("k0");
  EXPECT_EQ(copy["k0"].AsInt(), 0);
  EXPECT_EQ(copy["k19"].AsInt(), 19);
  EXPECT_FALSE(object->HasKey("k0"));
}

TEST(JSONArray, AddSkipsMissingValuesAndSetAppendsPastTheEnd) {
  auto array = MakeJSONArray();
  array->Add(JSONNode::MakeNumber(1));
  // A null pointer means no value and is skipped by Add, whereas Set below stores one as a JSON
  // null.
  array->Add(nullptr);
  array->Add(JSONNode::MakeNull());  // a JSON null is a value in an array
  array->Set(0, JSONNode::MakeString("first"));
  // Index 7 lies past the two elements, so the value is appended at index 2 and no gap is filled.
  array->Set(7, JSONNode::MakeBool(false));
  array->Set(1, nullptr);
  EXPECT_EQ(array->ToString(), R"(["first",null,false])");
  EXPECT_EQ(array->RemoveAt(0)->AsString(), "first");
  // An index out of range gives a null pointer and leaves the array unchanged.
  EXPECT_EQ(array->RemoveAt(5), nullptr);
  EXPECT_EQ(array->ToString(), "[null,false]");
}

TEST(JSONNode, MissingValuesReadAsZeroFalseAndEmpty) {
  const JSONPtr doc = JSONNode::Parse(R"({"a": {"b": [1, 2]}, "n": null, "s": "x"})");
  const JSONNode& missing = (*doc)["a"]["b"][3];
  EXPECT_EQ(missing.Tag(), JSONNodeType::Absent);
  // The same node stands for each missing value, so a chain of lookups can run on past the first
  // miss without a check at each step.
  EXPECT_EQ(&missing, &JSONNode::Absent());
  EXPECT_EQ((*doc)["nope"]["b"][3].AsInt(), 0);
  EXPECT_EQ((*doc)["a"]["b"]["key"].Tag(), JSONNodeType::Absent);
  // Indexing a string by key or position is a miss too, not an error.
  EXPECT_EQ((*doc)["s"]["x"][0].Tag(), JSONNodeType::Absent);
  EXPECT_EQ(missing.AsString(), "");
  EXPECT_FALSE(missing.AsBool());
  EXPECT_EQ(missing.AsDouble(), 0);
  EXPECT_EQ(missing.Count(), 0u);
  // Get tells a missing key by a null pointer, where the index operator gives the absent node.
  EXPECT_EQ((*doc)["a"].Get("nope"), nullptr);

  EXPECT_TRUE(missing.IsAbsent());
  // A JSON null counts as absent as well, but its text is "null" while a missing value's is empty.
  EXPECT_TRUE((*doc)["n"].IsAbsent());
  EXPECT_FALSE((*doc)["s"].IsAbsent());
  EXPECT_EQ((*doc)["n"].AsString(), "null");
}

TEST(JSONNode, ScalarReads) {
  const JSONPtr doc = JSONNode::Parse(R"({
    "int": "12", "frac": "3.7", "neg": -3.7, "word": "abc", "yes": "true", "TRUE": "TRUE",
    "no": "false", "one": "1", "flag": true, "big": 1e30, "exact": "9007199254740993",
    "limit": 9007199254740992, "padded": " 42 ", "empty": ""
  })");
  const JSONNode& d = *doc;
  EXPECT_EQ(d["int"].AsInt(), 12);
  EXPECT_EQ(d["int"].AsDouble(), 12);
  // Fractions are cut toward zero, so 3.7 gives 3 and -3.7 below gives -3.
  EXPECT_EQ(d["frac"].AsInt(), 3);
  EXPECT_DOUBLE_EQ(d["frac"].AsDouble(), 3.7);
  EXPECT_EQ(d["neg"].AsInt(), -3);
  EXPECT_EQ(d["word"].AsInt(), 0);
  EXPECT_FALSE(d["word"].AsBool());
  EXPECT_TRUE(d["yes"].AsBool());
  EXPECT_TRUE(d["TRUE"].AsBool());
  EXPECT_FALSE(d["no"].AsBool());
  EXPECT_TRUE(d["one"].AsBool());
  EXPECT_EQ(d["flag"].AsInt(), 1);
  EXPECT_EQ(d["flag"].AsString(), "true");
  // Numbers beyond the integer's range stop at its limit instead of wrapping around.
  EXPECT_EQ(d["big"].AsInt(), std::numeric_limits<int>::max());
  EXPECT_EQ(d["big"].AsLong(), std::numeric_limits<int64_t>::max());
  // This is 2^53 + 1, which a double cannot hold, so the text has to be read as an integer
  // directly and not by way of a double.
  EXPECT_EQ(d["exact"].AsLong(), 9007199254740993);
  EXPECT_EQ(d["limit"].AsLong(), 9007199254740992);
  EXPECT_EQ(d["padded"].AsInt(), 42);
  EXPECT_EQ(d["empty"].AsDouble(), 0);
  // Arrays have no numeric reading and give 0, like text that is no number.
  EXPECT_EQ((*JSONNode::Parse("[[1, 2], {}]"))[0].AsDouble(), 0);
}

TEST(JSONNode, WritesCompactAndIndented) {
  auto doc = MakeJSONObject();
  doc->Add("name", "crater");
  auto sizes = MakeJSONArray();
  sizes->Add(JSONNode::MakeNumber(1));
  sizes->Add(JSONNode::MakeNumber(2.5));
  doc->Add("sizes", sizes);
  doc->Add("empty", MakeJSONArray());
  auto inner = MakeJSONObject();
  inner->Add("on", true);
  doc->Add("inner", inner);
  doc->Add("none", MakeJSONObject());

  EXPECT_EQ(doc->ToString(),
            R"({"name":"crater","sizes":[1,2.5],"empty":[],"inner":{"on":true},"none":{}})");
  // Empty arrays and objects stay on one line in the indented form, and there is no newline at the
  // end.
  EXPECT_EQ(doc->ToString(2),
            "{\n"
            "  \"name\": \"crater\",\n"
            "  \"sizes\": [\n"
            "    1,\n"
            "    2.5\n"
            "  ],\n"
            "  \"empty\": [],\n"
            "  \"inner\": {\n"
            "    \"on\": true\n"
            "  },\n"
            "  \"none\": {}\n"
            "}");
  EXPECT_EQ(doc->Value(), doc->ToString());
  EXPECT_EQ((*doc)["sizes"].Value(), "[1,2.5]");
  // Indentation is layout only: parsing the indented text and writing it compactly gives the same
  // string.
  EXPECT_EQ(JSONNode::Parse(doc->ToString(4))->ToString(), doc->ToString());
}

TEST(JSONNode, ParseThenWriteKeepsOrderAndEveryValue) {
  // Already in the writer's compact form, so plain equality covers order, nulls, the empty key and
  // the empty object. The keys are not in alphabetical order, which would show up any sorting.
  const std::string text =
      R"({"z":1,"a":{"y":[3,2,1],"b":null,"":""},"m":[true,false,null,-0.5,"t"],"e":{}})";
  EXPECT_EQ(JSONNode::Parse(text)->ToString(), text);
  EXPECT_EQ(Keys(*JSONNode::Parse(text)), "z,a,m,e,");
}

TEST(JSONNode, WritesNumbersShortestAndExact) {
  // Whole numbers are written without a fraction, others with the fewest digits that read back to
  // the same double. The values around 2^53 are where doubles stop holding every integer. JSON has
  // no spelling for NaN and the infinities, so they become null.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1, "1"},
      {-42, "-42"},
      {0, "0"},
      {1700000000000, "1700000000000"},
      {9007199254740992.0, "9007199254740992"},
      {-9007199254740992.0, "-9007199254740992"},
      {9007199254740994.0, "9007199254740994"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1.0 / 3, "0.3333333333333333"},
      {1e21, "1e+21"},
      {1e-7, "1e-07"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& [value, text] : cases) {
    const JSONPtr number = JSONNode::MakeNumber(value);
    EXPECT_EQ(number->ToString(), text);
    EXPECT_EQ(number->Value(), text);
    // The non-finite values are left out of the reading back, as their text is a null and no
    // longer a number.
    if (std::isfinite(value)) {
      EXPECT_EQ(JSONNode::Parse(text)->AsDouble(), value) << text;
    }
  }
}

TEST(JSONNode, EscapesStringsAndReadsThemBack) {
  // Control characters below 0x20 are escaped, by a short form where one exists. The byte 0x7f,
  // the slash and multi-byte UTF-8 go out unchanged.
  const struct {
    std::string text;
    const char* written;
  } cases[] = {
      {"plain", R"("plain")"},
      {"say \"hi\" \\ back/slash", R"("say \"hi\" \\ back/slash")"},
      {"\n\t\r\b\f", R"("\n\t\r\b\f")"},
      {std::string("\x01\x1f\x7f", 3) + std::string(1, '\0'), "\"\\u0001\\u001f\x7f\\u0000\""},
      {"lava \xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x94\xA5",
       "\"lava \xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x94\xA5\""},
  };
  for (const auto& [text, written] : cases) {
    std::string out;
    WriteJSONString(out, text);
    EXPECT_EQ(out, written);
    EXPECT_EQ(JSONNode::Parse(out)->AsString(), text);
  }
  // Reading also accepts escapes the writer does not use: the surrogate pair joins into one
  // character of four bytes, and the escaped slash becomes a plain one.
  EXPECT_EQ(JSONNode::Parse(R"("\u00e9\ud83d\udd25\/")")->AsString(), "\xC3\xA9\xF0\x9F\x94\xA5/");

  // Bytes that are not UTF-8 (a stray continuation byte, a truncated sequence, an encoded
  // surrogate) would make the text unreadable: they are written as U+FFFD.
  std::string out;
  // The literals are split because b and c are hex digits and would otherwise be taken into the
  // escape before them.
  WriteJSONString(out,
                  "a\x80"
                  "b\xE2\x9C"
                  "c\xED\xA0\x80");
  // Each invalid byte gets its own replacement: one after a, two after b and three after c.
  EXPECT_EQ(out,
            "\"a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD"
            "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
  EXPECT_NO_THROW(JSONNode::Parse(out));
}

TEST(JSONNode, DuplicateKeysKeepTheLaterValueInTheFirstPlace) {
  const JSONPtr doc = JSONNode::Parse(R"({"a": 1, "b": 2, "a": {"c": 3}})");
  EXPECT_EQ(doc->ToString(), R"({"a":{"c":3},"b":2})");
}

TEST(JSONNode, RecordsWhereEachValueStarts) {
  const JSONPtr doc = JSONNode::Parse(
      "{\n"
      "  \"name\": \"a \\\"quoted\\\" \\\\\",\n"
      "  \"list\": [12, -3.5e2,true,\n"
      "\tnull, {\"k\": false}],\n"
      "  \"\xC3\xA9t\xC3\xA9\": 7\n"
      "}");
  const struct {
    // Refers into the document above, which has to outlive the table.
    const JSONNode& node;
    int line, column;
  } cases[] = {
      {*doc, 1, 1},
      {(*doc)["name"], 2, 11},
      {(*doc)["list"], 3, 11},
      {(*doc)["list"][0], 3, 12},
      {(*doc)["list"][1], 3, 16},
      {(*doc)["list"][2], 3, 23},
      {(*doc)["list"][3], 4, 2},
      {(*doc)["list"][4], 4, 8},
      {(*doc)["list"][4]["k"], 4, 14},
      {(*doc)["\xC3\xA9t\xC3\xA9"], 5, 10},  // columns count characters, not bytes
  };
  for (const auto& [node, line, column] : cases) {
    EXPECT_EQ(node.Position().line, line) << node.ToString();
    EXPECT_EQ(node.Position().column, column) << node.ToString();
  }
  EXPECT_EQ(JSONNode::Parse("  42")->Position().column, 3);
  EXPECT_EQ(JSONNode::MakeNumber(1)->Position().line, 0);
}

TEST(JSONNode, ParseErrorsSayWhatAndWhere) {
  const struct {
    // A std::string with a given length, because the cases holding a NUL byte would end there as
    // plain C strings.
    std::string text;
    const char* message;
    int line, column;
  } cases[] = {
      {"{\n  \"a\": 1,\n  \"b\": [1, 2]\n  \"c\": 3\n}",
       "expected ',' or '}' after an object member", 3, 14},
      {"[1, 2\n 3]", "expected ',' or ']' after an array element", 1, 6},
      {"{\"a\" 1}", "expected ':' after an object key", 1, 5},
      {"{\"a\": 1,}", "expected a quoted object key", 1, 9},
      {"[1, ]", "expected a value", 1, 5},
      {"{\"a\": [1, 2", "the text ends before the document is complete", 1, 12},
      {"", "the text holds no JSON value", 1, 1},
      {" \n ", "the text holds no JSON value", 2, 2},
      {"{} x", "unexpected text after the end of the document", 1, 4},
      {"[1]\n2", "unexpected text after the end of the document", 2, 1},
      {"[tru]", "invalid literal", 1, 2},
      {"[\"ab\ncd\"]",
       "invalid string: control character U+000A (LF) must be escaped to \\u000A or \\n", 1, 5},
      {"[\"abc", "invalid string: missing closing quote", 1, 6},
      {"[-x]", "invalid number; expected digit after '-'", 1, 2},
      {"[1e999]", "number overflow parsing '1e999'", 1, 2},
      {std::string("[1]\0[2]", 7), "unexpected NUL byte", 1, 4},
      {std::string("[1,\0]", 5), "unexpected NUL byte", 1, 4},
  };
  for (const auto& [text, message, line, column] : cases) {
    try {
      JSONNode::Parse(text);
      // Reached only if the text was accepted, which would otherwise pass without a word.
      ADD_FAILURE() << "parsed: " << text;
    } catch (const JSONParseError& error) {
      EXPECT_EQ(error.what(), std::string(message)) << text;
      EXPECT_EQ(error.where.line, line) << text;
      EXPECT_EQ(error.where.column, column) << text;
    }
  }
}

TEST(JSONNode, RefusesNestingDeeperThanTheLimit) {
  // Exactly at the limit, so 256 levels are still allowed by default.
  EXPECT_NO_THROW(JSONNode::Parse(std::string(256, '[') + std::string(256, ']')));
  std::string objects;
  for (int i = 0; i < 10'000; ++i) objects += "{\"a\":";
  // The column is that of the first bracket too deep. A level of the nested objects takes 5
  // characters, so brace 257 stands in column 256 · 5 + 1 = 1281. In the last case arrays and
  // objects count together: the fourth opening is in column 9.
  const struct {
    std::string text;
    int maxDepth, column;
  } cases[] = {
      {std::string(10'000, '['), 256, 257},
      {objects, 256, 256 * 5 + 1},
      {"[{\"a\": [[1]]}]", 3, 9},
  };
  for (const auto& [text, maxDepth, column] : cases) {
    try {
      JSONNode::Parse(text, maxDepth);
      ADD_FAILURE() << "parsed " << text.substr(0, 20);
    } catch (const JSONParseError& error) {
      // The first two texts are also unclosed, so this message shows that parsing stopped at the
      // limit and did not read on to the end.
      EXPECT_EQ(error.what(), "nesting deeper than " + std::to_string(maxDepth));
      EXPECT_EQ(error.where.line, 1);
      EXPECT_EQ(error.where.column, column) << text.substr(0, 20);
    }
  }
}

}  // namespace
}  // namespace cf
