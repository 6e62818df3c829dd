/*
 * Builds, reads, edits and prints a tree of JSON values. Parse feeds the text to nlohmann's SAX
 * parser, whose events DocumentBuilder turns into nodes that carry their line and column; the same
 * builder rewords the parser's faults for JSONParseError. Scalar reads such as AsLong and AsBool
 * convert between kinds and fall back to 0 or false instead of throwing, and a lookup that finds
 * nothing yields the shared Absent node or a null pointer, depending on the accessor. Printing
 * goes the other way: ToString calls WriteTo, which containers pass on to their children one level
 * deeper.
 */
#include "engine/core/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

namespace cf {

namespace {

// -------------------------------------------------------------------------------------------------
// Scalar nodes

class StringNode final : public JSONNode {
 public:
  explicit StringNode(std::string value) : text(std::move(value)) {}
  JSONNodeType Tag() const override { return JSONNodeType::String; }
  std::string Value() const override { return text; }
  void WriteTo(std::string& out, int, int) const override { WriteJSONString(out, text); }

  // Held as given, even if it is not valid UTF-8; WriteJSONString replaces bad bytes only on
  // output.
  std::string text;
};

// Declared ahead of its definition because NumberNode's inline methods call it.
void WriteNumber(std::string& out, double value);

// Value() and WriteTo() share WriteNumber, so the text form matches the document form: 3.0 gives
// "3" and NaN gives "null".
class NumberNode final : public JSONNode {
 public:
  explicit NumberNode(double number) : value(number) {}
  JSONNodeType Tag() const override { return JSONNodeType::Number; }
  std::string Value() const override {
    std::string out;
    WriteNumber(out, value);
    return out;
  }
  void WriteTo(std::string& out, int, int) const override { WriteNumber(out, value); }

  double value;
};

/// A whole number as parsed or made, kept exact beyond 2^53.
class IntegerNode final : public JSONNode {
 public:
  explicit IntegerNode(int64_t number) : value(number) {}
  // Same tag as NumberNode, so code that needs the exact integer has to tell the two apart by
  // dynamic_cast, as AsLong does.
  JSONNodeType Tag() const override { return JSONNodeType::Number; }
  std::string Value() const override { return fmt::format("{}", value); }
  void WriteTo(std::string& out, int, int) const override {
    fmt::format_to(std::back_inserter(out), "{}", value);
  }

  int64_t value;
};

class BoolNode final : public JSONNode {
 public:
  explicit BoolNode(bool value) : flag(value) {}
  JSONNodeType Tag() const override { return JSONNodeType::Boolean; }
  std::string Value() const override { return flag ? "true" : "false"; }
  void WriteTo(std::string& out, int, int) const override { out += flag ? "true" : "false"; }

  bool flag;
};

class NullNode final : public JSONNode {
 public:
  JSONNodeType Tag() const override { return JSONNodeType::NullValue; }
  std::string Value() const override { return "null"; }
  void WriteTo(std::string& out, int, int) const override { out += "null"; }
};

// Stands for "nothing there". Its Value() is empty, unlike NullNode's "null", though both are
// written as null. It inherits the base lookups, which return Absent() again, so a chain such as
// a["x"]["y"] survives a missing "x".
class AbsentNode final : public JSONNode {
 public:
  JSONNodeType Tag() const override { return JSONNodeType::Absent; }
  std::string Value() const override { return {}; }
  // Written inside a document, a missing value is best read back as missing.
  void WriteTo(std::string& out, int, int) const override { out += "null"; }
};

// -------------------------------------------------------------------------------------------------
// Writing

void WriteNumber(std::string& out, double value) {
  // JSON has no NaN or infinity. They are written as null, which reads back as absent (0).
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Every integer up to 2^53 is exact in a double; write those without a fraction or exponent.
  constexpr double kExactIntegers = 9007199254740992.0;
  // The magnitude test also guards the cast below, which would be undefined for a double outside
  // int64_t. 3.0 is written as "3" and so parses back as an IntegerNode; -0.0 is written as "0".
  if (std::trunc(value) == value && std::fabs(value) <= kExactIntegers) {
    fmt::format_to(std::back_inserter(out), "{}", static_cast<int64_t>(value));
    return;
  }
  // The shortest text that reads back as the same double.
  fmt::format_to(std::back_inserter(out), "{}", value);
}

/// Length of the well-formed UTF-8 sequence that starts at `at`, or 0.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
  // Goes through unsigned char because a plain char may be signed, which would make the range
  // tests on bytes from 0x80 up fail.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // Must come before the reads below: a sequence cut off by the end of the text would otherwise be
  // read past its last byte.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  // Only the second byte has a range that depends on the lead; the others just need the
  // continuation pattern 10xxxxxx.
  for (size_t i = 2; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// A negative indent means compact output and adds nothing. An indent of 0 still breaks lines,
// without leading spaces.
void NewLine(std::string& out, int indent, int depth) {
  if (indent < 0) return;
  out += '\n';
  out.append(static_cast<size_t>(indent) * static_cast<size_t>(depth), ' ');
}

// -------------------------------------------------------------------------------------------------
// Reading scalars

/// The bytes JSON takes for white space.
constexpr std::string_view kSpace = " \t\n\r";

// Text made up only of white space gives an empty view, which the number parsers then reject.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// std::from_chars accepts a leading '-' but not '+', so one '+' is dropped here: " +5 " becomes
// "5". "+-5" keeps its '+' and is therefore refused rather than read as -5.
std::string_view NumberText(std::string_view text) {
  text = Trim(text);
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// The whole trimmed text has to be one finite number. "12px" fails because parsing ends before the
// text does, "1e400" because it is out of range, and "inf" because of the finiteness test,
// although from_chars itself accepts it.
std::optional<double> ParseDouble(std::string_view text) {
  text = NumberText(text);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Truncates toward zero and clamps at the ends of int64_t; NaN gives 0. The range tests come first
// because converting an out-of-range double to an integer is undefined.
int64_t SaturatingInt64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exact in a double; every double below it converts without overflow.
  constexpr double kLimit = 9223372036854775808.0;
  if (value >= kLimit) return std::numeric_limits<int64_t>::max();
  // Strictly less, since -2^63 is itself a valid int64_t; 2^63 is not, hence the >= above.
  if (value < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// Tries an exact integer first, so that digits beyond 2^53 are not rounded through a double.
// Anything else goes through ParseDouble: "12.7" gives 12, "1e3" gives 1000, "9223372036854775808"
// saturates to the maximum, and text that is no number gives 0.
int64_t ParseLong(std::string_view text) {
  const std::string_view digits = NumberText(text);
  int64_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
  if (error == std::errc() && end == digits.data() + digits.size()) return value;
  return SaturatingInt64(ParseDouble(digits).value_or(0));
}

// Accepts the two words in any letter case, since `| 0x20` lowers ASCII capitals; other text is
// true only if it parses as a non-zero number. "TRUE" and "0.5" are true, "0" and "yes" are false.
bool ParseBool(std::string_view text) {
  text = Trim(text);
  const auto is = [text](std::string_view word) {
    return std::equal(text.begin(), text.end(), word.begin(), word.end(),
                      [](char a, char b) { return (a | 0x20) == b; });
  };
  if (is("true")) return true;
  if (is("false")) return false;
  return ParseDouble(text).value_or(0) != 0;
}

/// The text a scalar read parses, for strings and custom nodes.
std::string TextOf(const JSONNode& node) {
  if (const auto* string = dynamic_cast<const StringNode*>(&node)) return string->text;
  return node.Value();
}

// The built-in number nodes skip the trip through text; an integer beyond 2^53 may be rounded
// here. Other nodes are parsed from Value(), and nullopt means that the text is not a finite
// number.
std::optional<double> NumberOf(const JSONNode& node) {
  if (const auto* number = dynamic_cast<const NumberNode*>(&node)) return number->value;
  if (const auto* integer = dynamic_cast<const IntegerNode*>(&node)) {
    return static_cast<double>(integer->value);
  }
  return ParseDouble(node.Value());
}

// Custom nodes are converted like strings, from whatever their Value() returns.
bool ReadsAsText(JSONNodeType tag) {
  return tag == JSONNodeType::String || tag == JSONNodeType::Custom;
}

/// Whether JSONObject::Add keeps `value`: not absent, not null, and with a non-empty text form.
bool CarriesValue(const JSONNode& value) {
  switch (value.Tag()) {
    case JSONNodeType::Absent:
    case JSONNodeType::NullValue:
      return false;
    case JSONNodeType::Array:
    case JSONNodeType::Object:
    case JSONNodeType::Number:
    case JSONNodeType::Boolean:
      return true;
    case JSONNodeType::String:
      if (const auto* string = dynamic_cast<const StringNode*>(&value)) {
        return !string->text.empty();
      }
      return !value.Value().empty();
    case JSONNodeType::Custom:
      return !value.Value().empty();
  }
  return false;
}

}  // namespace

// -------------------------------------------------------------------------------------------------
// JSONNode

JSONParseError::JSONParseError(const std::string& what, SourcePosition place)
    : std::runtime_error(what), where(place) {}

// An explicit null counts as absent too. To tell the two apart, compare Tag().
bool JSONNode::IsAbsent() const {
  const JSONNodeType tag = Tag();
  return tag == JSONNodeType::Absent || tag == JSONNodeType::NullValue;
}

// Defaults for nodes without children. The reference forms return the Absent node, the pointer
// forms nullptr, so only the pointer forms need a null check by the caller.
bool JSONNode::HasKey(std::string_view) const { return false; }
const JSONNode& JSONNode::operator[](std::string_view) const { return Absent(); }
const JSONNode& JSONNode::operator[](size_t) const { return Absent(); }
JSONPtr JSONNode::Get(std::string_view) const { return nullptr; }
JSONPtr JSONNode::At(size_t) const { return nullptr; }
// Compact JSON text. The built-in scalars override this, so a string's Value() is its bare text
// without quotes.
std::string JSONNode::Value() const { return ToString(-1); }

// Text that is not wholly a number gives 0: " 12 " reads as 12, "12px" as 0. Nulls, arrays and
// objects give 0 as well.
double JSONNode::AsDouble() const {
  const JSONNodeType tag = Tag();
  if (tag == JSONNodeType::Boolean) return AsBool() ? 1 : 0;
  if (tag == JSONNodeType::Number || ReadsAsText(tag)) return NumberOf(*this).value_or(0);
  return 0;
}

// Integer nodes answer directly and text goes through ParseLong, so both stay exact beyond 2^53.
// The remaining kinds go through AsDouble, which truncates fractions and saturates at the range
// ends.
int64_t JSONNode::AsLong() const {
  if (const auto* integer = dynamic_cast<const IntegerNode*>(this)) return integer->value;
  const JSONNodeType tag = Tag();
  if (ReadsAsText(tag)) return ParseLong(TextOf(*this));
  return SaturatingInt64(AsDouble());
}

// Clamps instead of wrapping: with a 32-bit int, 3000000000 becomes 2147483647.
int JSONNode::AsInt() const {
  return static_cast<int>(std::clamp<int64_t>(AsLong(), std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

bool JSONNode::AsBool() const {
  switch (Tag()) {
    case JSONNodeType::Boolean:
      if (const auto* node = dynamic_cast<const BoolNode*>(this)) return node->flag;
      // Reached for a node that reports the Boolean tag without being a BoolNode; its text form
      // decides.
      return Value() == "true";
    case JSONNodeType::Number: {
      const double value = NumberOf(*this).value_or(0);
      // NaN compares unequal to 0, so without the second test it would count as true.
      return value != 0 && !std::isnan(value);
    }
    case JSONNodeType::String:
    case JSONNodeType::Custom:
      return ParseBool(TextOf(*this));
    default:
      return false;
  }
}

// Starts at depth 0; a negative indent gives the text on one line with no spaces added.
std::string JSONNode::ToString(int indent) const {
  std::string out;
  WriteTo(out, indent, 0);
  return out;
}

const JSONNode& JSONNode::Absent() {
  // A single node, created on first use, is shared by every failed lookup, which is why the
  // lookups can return a reference without allocating.
  static const AbsentNode absent;
  return absent;
}

JSONPtr JSONNode::MakeString(std::string text) {
  return std::make_shared<StringNode>(std::move(text));
}
JSONPtr JSONNode::MakeNumber(double value) { return std::make_shared<NumberNode>(value); }
JSONPtr JSONNode::MakeInteger(int64_t value) { return std::make_shared<IntegerNode>(value); }
JSONPtr JSONNode::MakeBool(bool value) { return std::make_shared<BoolNode>(value); }
JSONPtr JSONNode::MakeNull() { return std::make_shared<NullNode>(); }

std::shared_ptr<JSONObject> MakeJSONObject() { return std::make_shared<JSONObject>(); }
std::shared_ptr<JSONArray> MakeJSONArray() { return std::make_shared<JSONArray>(); }

// Copies ordinary bytes in runs and breaks a run only where something has to be escaped or
// replaced. For a"b the quote at 1 flushes "a", appends the escaped quote and starts a new run at
// 2, which the last flush copies.
void WriteJSONString(std::string& out, std::string_view text) {
  out += '"';
  size_t run = 0;  // start of the bytes not yet copied
  const auto flush = [&](size_t upTo) { out.append(text.data() + run, upTo - run); };
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      if (const size_t length = Utf8SequenceLength(text, i)) {
        i += length;
        continue;
      }
      // Replaces just this byte with U+FFFD and resumes at the next one, so the output is valid
      // UTF-8 and good text after a broken sequence is kept: a lone 0xC3 before "a" gives U+FFFD
      // and then "a".
      flush(i);
      out += "\xEF\xBF\xBD";
      run = ++i;
      continue;
    }
    flush(i);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
        break;
    }
    run = ++i;
  }
  flush(text.size());
  out += '"';
}

// -------------------------------------------------------------------------------------------------
// JSONObject

/// Objects up to this size are searched in order; larger ones keep a KeyIndex.
constexpr size_t kIndexedObjectSize = 8;

// Maps each key to its position in `entries`. The transparent hash and equality let Find look up a
// string_view without building a std::string.
struct JSONObject::KeyIndex {
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  std::unordered_map<std::string, size_t, Hash, std::equal_to<>> positions;
};

JSONObject::JSONObject() = default;
JSONObject::~JSONObject() = default;

// The entries are copied but their values are shared pointers, so both objects refer to the same
// child nodes; a change made inside a child shows in both. The index is not copied but built anew.
JSONObject::JSONObject(const JSONObject& other) : JSONNode(other), entries(other.entries) {
  ReindexIfLarge();
}

JSONObject& JSONObject::operator=(const JSONObject& other) {
  if (this != &other) {
    JSONNode::operator=(other);
    entries = other.entries;
    ReindexIfLarge();
  }
  return *this;
}

// Brings the index in line with `entries`: none for up to 8 entries, a full rebuild above that.
// emplace keeps the first of equal keys, the same one the linear search would find.
void JSONObject::ReindexIfLarge() {
  if (entries.size() <= kIndexedObjectSize) {
    index.reset();
    return;
  }
  if (!index) index = std::make_unique<KeyIndex>();
  index->positions.clear();
  index->positions.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) index->positions.emplace(entries[i].first, i);
}

// Returns entries.size() when the key is missing, and callers test for that. The index is trusted
// without a look at `entries`, so whatever shifts positions has to rebuild it.
size_t JSONObject::Find(std::string_view key) const {
  if (index) {
    const auto found = index->positions.find(key);
    return found == index->positions.end() ? entries.size() : found->second;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].first == key) return i;
  }
  return entries.size();
}

// Does not look for an existing key; Set does that first. The ninth entry is the one that builds
// the index, and later ones are added to it singly.
void JSONObject::Append(std::string_view key, JSONPtr value) {
  entries.emplace_back(std::string(key), std::move(value));
  if (index) {
    index->positions.emplace(entries.back().first, entries.size() - 1);
  } else if (entries.size() > kIndexedObjectSize) {
    ReindexIfLarge();
  }
}

bool JSONObject::HasKey(std::string_view key) const { return Find(key) < entries.size(); }

const JSONNode& JSONObject::operator[](std::string_view key) const {
  const size_t at = Find(key);
  return at < entries.size() ? *entries[at].second : Absent();
}

const JSONNode& JSONObject::operator[](size_t at) const {
  return at < entries.size() ? *entries[at].second : Absent();
}

JSONPtr JSONObject::Get(std::string_view key) const {
  const size_t at = Find(key);
  return at < entries.size() ? entries[at].second : nullptr;
}

JSONPtr JSONObject::At(size_t at) const {
  return at < entries.size() ? entries[at].second : nullptr;
}

std::vector<std::string> JSONObject::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries.size());
  for (const auto& entry : entries) keys.push_back(entry.first);
  return keys;
}

// Leaves the object unchanged when there is nothing worth keeping, so adding an empty string under
// a key that exists does not clear its old value. Use Set to store nulls and empty strings.
void JSONObject::Add(std::string_view key, JSONPtr value) {
  if (key.empty() || !value || !CarriesValue(*value)) return;
  Set(key, std::move(value));
}

// Overwrites in place, so a replaced key keeps its position in the order. A null pointer is stored
// as a null node, which lets the lookups and WriteTo dereference values without a check.
void JSONObject::Set(std::string_view key, JSONPtr value) {
  if (!value) value = MakeNull();
  const size_t at = Find(key);
  if (at < entries.size()) {
    entries[at].second = std::move(value);
  } else {
    Append(key, std::move(value));
  }
}

JSONPtr JSONObject::Remove(std::string_view key) {
  const size_t at = Find(key);
  if (at == entries.size()) return nullptr;
  JSONPtr value = std::move(entries[at].second);
  entries.erase(entries.begin() + static_cast<ptrdiff_t>(at));
  // Erasing moved every later entry down by one, so the stored positions are stale. The rebuild
  // also drops the index once 8 entries remain.
  if (index) ReindexIfLarge();
  return value;
}

// Members are written in entry order. With indent 2, one member a = 1 gives "{", a line with two
// spaces and "a": 1, then "}" on its own line; a negative indent gives {"a":1}.
void JSONObject::WriteTo(std::string& out, int indent, int depth) const {
  if (entries.empty()) {
    out += "{}";
    return;
  }
  out += '{';
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ',';
    NewLine(out, indent, depth + 1);
    WriteJSONString(out, entries[i].first);
    out += indent < 0 ? ":" : ": ";
    entries[i].second->WriteTo(out, indent, depth + 1);
  }
  NewLine(out, indent, depth);
  out += '}';
}

// -------------------------------------------------------------------------------------------------
// JSONArray

const JSONNode& JSONArray::operator[](size_t at) const {
  return at < items.size() ? *items[at] : Absent();
}

// Redeclared because overriding only the positional form would hide this overload for callers that
// hold a JSONArray.
const JSONNode& JSONArray::operator[](std::string_view) const { return Absent(); }

JSONPtr JSONArray::At(size_t at) const { return at < items.size() ? items[at] : nullptr; }

// Drops null pointers and Absent nodes but keeps null nodes, so the parser's nulls hold their
// place: [1,null,2] has three items.
void JSONArray::Add(JSONPtr value) {
  if (!value || value->Tag() == JSONNodeType::Absent) return;
  items.push_back(std::move(value));
}

// A position at or past the end appends one item and does not pad: Set(5, x) on an array of two
// stores x at position 2.
void JSONArray::Set(size_t at, JSONPtr value) {
  if (!value) value = MakeNull();
  if (at < items.size()) {
    items[at] = std::move(value);
  } else {
    items.push_back(std::move(value));
  }
}

// Later items move down by one; a position past the end removes nothing and returns nullptr.
JSONPtr JSONArray::RemoveAt(size_t at) {
  if (at >= items.size()) return nullptr;
  JSONPtr value = std::move(items[at]);
  items.erase(items.begin() + static_cast<ptrdiff_t>(at));
  return value;
}

void JSONArray::WriteTo(std::string& out, int indent, int depth) const {
  if (items.empty()) {
    out += "[]";
    return;
  }
  out += '[';
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    NewLine(out, indent, depth + 1);
    items[i]->WriteTo(out, indent, depth + 1);
  }
  NewLine(out, indent, depth);
  out += ']';
}

// -------------------------------------------------------------------------------------------------
// Parsing

namespace {

/// Walks the text as the parser reads it, and publishes how far that is, so the document builder
/// can tell where each value it is handed lies. Templated into the parser: no virtual call a byte.
class TrackedIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // `progress` is shared by all copies of the iterator, so the parser may copy it freely and the
  // reading position still reaches the builder. The pointee must outlive the parse.
  TrackedIterator(const char* start, const char** progress) : at(start), readUpTo(progress) {}

  const char& operator*() const { return *at; }
  TrackedIterator& operator++() {
    *readUpTo = ++at;
    return *this;
  }
  TrackedIterator operator++(int) {
    TrackedIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedIterator& other) const { return at == other.at; }

 private:
  const char* at;
  const char** readUpTo;
};

/// Turns byte offsets into line and column (in code points), moving forward through the text.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : text(text) {}

  // Continues from the previous call, so offsets asked for in rising order cost one walk over the
  // text in total; a smaller offset starts again from the beginning. Lines and columns count from
  // 1, and UTF-8 continuation bytes add no column: the offset just after a leading "é" is 2 but
  // the column is 2 as well, not 3.
  SourcePosition At(size_t offset) {
    if (offset < done) *this = LineCounter(text);
    for (; done < offset; ++done) {
      const auto c = static_cast<unsigned char>(text[done]);
      if (c == '\n') {
        ++place.line;
        place.column = 1;
      } else if ((c & 0xC0) != 0x80) {
        ++place.column;
      }
    }
    return place;
  }

 private:
  std::string_view text;
  size_t done = 0;
  SourcePosition place{1, 1};
};

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

/// Builds our nodes straight from the parser's events.
class DocumentBuilder {
 public:
  using Json = nlohmann::json;

  DocumentBuilder(std::string_view text, const char* const* readUpTo, int maxDepth)
      : text(text), readUpTo(readUpTo), maxDepth(maxDepth), lines(text) {}

  // The literal's length is passed on because the event comes when the parser stands just past it;
  // the start is found by counting back.
  bool null() { return Literal(JSONNode::MakeNull(), 4); }
  bool boolean(bool value) { return Literal(JSONNode::MakeBool(value), value ? 4 : 5); }
  bool number_integer(Json::number_integer_t value) {
    return Number(JSONNode::MakeInteger(static_cast<int64_t>(value)));
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    // Whole numbers above the int64_t maximum become doubles: 9223372036854775808 is kept as 2^63
    // in a NumberNode.
    if (value <= static_cast<Json::number_unsigned_t>(std::numeric_limits<int64_t>::max())) {
      return Number(JSONNode::MakeInteger(static_cast<int64_t>(value)));
    }
    return Number(JSONNode::MakeNumber(static_cast<double>(value)));
  }
  bool number_float(Json::number_float_t value, const Json::string_t&) {
    return Number(JSONNode::MakeNumber(value));
  }
  bool string(Json::string_t& value) {
    const size_t end = Offset();
    return Place(JSONNode::MakeString(std::move(value)), StringStart(end), end);
  }
  bool binary(Json::binary_t&) { return false; }  // JSON text has no binary values

  bool key(Json::string_t& name) {
    // Kept in the frame until the member's value arrives, when Place uses it. A repeated key goes
    // through Set, so the last value wins.
    open.back().key = std::move(name);
    Handled(Offset(), true);
    return true;
  }

  bool start_object(std::size_t) {
    auto object = MakeJSONObject();
    // Taken before ownership moves into the tree. The frame's raw pointer stays valid because the
    // parent, or `root`, holds the container while it is being filled.
    JSONObject* raw = object.get();
    if (!Open(std::move(object))) return false;
    open.back().object = raw;
    return true;
  }
  bool start_array(std::size_t) {
    auto array = MakeJSONArray();
    JSONArray* raw = array.get();
    if (!Open(std::move(array))) return false;
    open.back().array = raw;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& fault) {
    // `position` counts the end of the text as one more byte when the parser met it.
    Describe(std::min(position, text.size()), position > text.size(), fault.what());
    return false;
  }

  /// The parser takes a NUL byte for the end of the text; we refuse one anywhere.
  bool StoppedAtNul() {
    // After a successful parse the last byte read is either the document's end or the NUL that the
    // parser took for it: "1" followed by a NUL parses, and is refused here.
    const size_t end = Offset();
    if (end == 0 || text[end - 1] != '\0') return false;
    message = "unexpected NUL byte";
    where = lines.At(end - 1);
    return true;
  }

  JSONPtr TakeRoot() { return std::move(root); }
  JSONParseError Error() const { return JSONParseError(message, where); }

 private:
  // One open container; either `object` or `array` is set, and `key` is used only for objects.
  struct Frame {
    JSONObject* object = nullptr;
    JSONArray* array = nullptr;
    std::string key;
  };

  // Count of bytes the parser has consumed, so the byte it read last is at Offset() - 1.
  size_t Offset() const { return static_cast<size_t>(*readUpTo - text.data()); }

  bool Literal(JSONPtr node, size_t length) {
    const size_t end = Offset();
    return Place(std::move(node), end - length, end);
  }

  bool Number(JSONPtr number) {
    // The parser has read one byte past the number, unless the text ended with it.
    size_t end = Offset();
    // A JSON number ends in a digit, so at the end of the text a last byte that is no digit must
    // be the one read too far. In "[12]" the parser has read the "]", the offset 4 drops to 3, and
    // the walk back stops at 1.
    if (end < text.size() || !std::isdigit(static_cast<unsigned char>(text[end - 1]))) --end;
    size_t start = end;
    while (start > 0 && IsNumberChar(text[start - 1])) --start;
    return Place(std::move(number), start, end);
  }

  /// Start of the string whose closing quote ends just before `end`: the last quote before it
  /// that no backslash escapes.
  size_t StringStart(size_t end) const {
    // Quotes inside a string are always escaped, so the first one found backwards with an even
    // number of backslashes before it opens the string. In "a\"b" with its outer quotes, the quote
    // at 3 has one backslash and is skipped; the one at 0 is the start.
    size_t quote = end - 1;
    while (quote > 0) {
      quote = text.rfind('"', quote - 1);
      if (quote == std::string_view::npos) break;
      size_t backslashes = 0;
      while (backslashes < quote && text[quote - 1 - backslashes] == '\\') ++backslashes;
      if (backslashes % 2 == 0) return quote;
    }
    return 0;
  }

  bool Open(JSONPtr container) {
    const size_t end = Offset();
    // Checked before the container is placed: with maxDepth 1, [1] is accepted and [[1]] fails at
    // the second bracket. Returning false makes the parser stop.
    if (open.size() >= static_cast<size_t>(maxDepth)) {
      message = fmt::format("nesting deeper than {}", maxDepth);
      where = lines.At(end - 1);
      return false;
    }
    // Has to run before the new frame is pushed, or the container would be put into itself instead
    // of its parent.
    Place(std::move(container), end - 1, end);
    open.emplace_back();
    // Overrides what Place noted: no separator may follow an opening bracket, so in "[,1]" the
    // error points at the comma itself.
    Handled(end, false);
    return true;
  }

  bool Close() {
    open.pop_back();
    // Runs after the pop, so a separator is expected only if an outer container is still open;
    // after the root closes, a "," counts as stray text.
    Handled(Offset(), !open.empty());
    return true;
  }

  /// Puts a node that spans [start, end) of the text into its container.
  bool Place(JSONPtr node, size_t start, size_t end) {
    node->SetPosition(lines.At(start));
    if (open.empty()) {
      root = std::move(node);
    } else if (Frame& parent = open.back(); parent.object) {
      parent.object->Set(parent.key, std::move(node));
    } else {
      parent.array->Add(std::move(node));
    }
    Handled(end, !open.empty());
    return true;
  }

  // Remembers where the last token ended. Every event handler has to reach this, since error
  // places are worked out from it.
  void Handled(size_t end, bool separatorNext) {
    lastEnd = end;
    separatorMayFollow = separatorNext;
  }

  /// Start of the token the parser stopped at: the next one after the last token handed to us,
  /// past the ',' or ':' that the parser took in between.
  size_t NextTokenStart() const {
    size_t at = lastEnd;
    const auto skipSpace = [&] {
      while (at < text.size() && kSpace.find(text[at]) != std::string_view::npos) ++at;
    };
    skipSpace();
    // In "[1, x]" the last token ends at 2; the comma and the space are skipped and the place is
    // 4, the "x".
    if (separatorMayFollow && at < text.size() && (text[at] == ',' || text[at] == ':')) {
      ++at;
      skipSpace();
    }
    return at;
  }

  /// Turns the parser's fault into a sentence and a place. `end` is where the parser stopped.
  void Describe(size_t end, bool atEndOfText, std::string_view what) {
    // The default place, used unless a case below picks a better one.
    size_t place = NextTokenStart();

    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while
    // parsing object - unexpected ..."; the place we work out ourselves.
    if (what.starts_with("[json.exception.")) what.remove_prefix(what.find("] ") + 2);
    if (what.starts_with("parse error")) {
      const size_t colon = what.find(": ");
      if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
    }
    // Copied, since `what` only views the exception's text. It stands as the message for faults
    // that are not syntax errors, such as a number too large for a double.
    message = std::string(what);

    constexpr std::string_view kSyntax = "syntax error while parsing ";
    if (what.starts_with(kSyntax)) {
      what.remove_prefix(kSyntax.size());
      const size_t dash = what.find(" - ");
      const std::string_view context = what.substr(0, dash);
      const std::string_view detail =
          dash == std::string_view::npos ? std::string_view() : what.substr(dash + 3);
      const bool afterDocument = detail.ends_with("; expected end of input");

      // Tested first because the parser adds this ending whatever the stray token is, even a
      // malformed one.
      if (afterDocument) {
        message = "unexpected text after the end of the document";
      } else if (detail.starts_with("unexpected end of input") && !atEndOfText) {
        // The parser reports the end of input although bytes remain, so it met a NUL; that is the
        // last byte read.
        message = "unexpected NUL byte";
        place = end - 1;
      } else if (detail.starts_with("unexpected end of input")) {
        message = Trim(text).empty() ? "the text holds no JSON value"
                                     : "the text ends before the document is complete";
        place = text.size();
      } else if (!detail.starts_with("unexpected ")) {
        // The lexer's own complaint about a malformed token: "invalid literal; last read: 'x'".
        message = std::string(detail.substr(0, detail.rfind("; last read:")));
        // A bad string points at the byte that spoils it.
        if (detail.starts_with("invalid string")) place = atEndOfText ? end : end - 1;
      } else if (context == "object") {
        message = "expected ',' or '}' after an object member";
        // Points just past the last token, where the separator belongs: in {"a":1 "b":2} that is
        // offset 6, right after the 1, not the next key.
        place = lastEnd;
      } else if (context == "array") {
        message = "expected ',' or ']' after an array element";
        place = lastEnd;
      } else if (context == "object separator") {
        message = "expected ':' after an object key";
        place = lastEnd;
      } else if (context == "object key") {
        message = "expected a quoted object key";
      } else {
        // Also the case of a trailing comma in an array: "[1,]" points at the "]".
        message = "expected a value";
      }
    }
    where = lines.At(std::min(place, text.size()));
  }

  std::string_view text;
  const char* const* readUpTo;  ///< How far the parser has read.
  int maxDepth;
  LineCounter lines;
  std::vector<Frame> open;  ///< The containers being filled, innermost last.
  JSONPtr root;
  size_t lastEnd = 0;               ///< Offset just past the last token handed to us.
  bool separatorMayFollow = false;  ///< Whether a ',' or ':' may stand after that token.
  std::string message;
  SourcePosition where;
};

}  // namespace

JSONPtr JSONNode::Parse(std::string_view text, int maxDepth) {
  // Shared by both iterators, which advance it, and the builder, which reads it; it starts at the
  // first byte so that Offset() is 0 before anything is read.
  const char* readUpTo = text.data();
  DocumentBuilder builder(text, &readUpTo, maxDepth);
  const TrackedIterator first(text.data(), &readUpTo);
  const TrackedIterator last(text.data() + text.size(), &readUpTo);
  // The NUL test runs only after a successful parse; a failed one has already set the message and
  // place through parse_error or the depth check.
  if (!nlohmann::json::sax_parse(first, last, &builder) || builder.StoppedAtNul()) {
    throw builder.Error();
  }
  return builder.TakeRoot();
}

}  // namespace cf
