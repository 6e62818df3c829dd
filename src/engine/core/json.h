#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cf {

class JSONNode;
class JSONObject;
class JSONArray;

/// Nodes are shared: an array or object holds its children by pointer, so one node may stand in
/// several trees, and a record that derives from JSONNode can stand in an array in place of its
/// element.
using JSONPtr = std::shared_ptr<JSONNode>;

enum class JSONNodeType { Array, Object, String, Number, NullValue, Boolean, Absent, Custom };

/// Line and column (both from 1) of the first character of a node in the text it was parsed
/// from; 0 for nodes built in code.
struct SourcePosition {
  int line = 0;
  int column = 0;
};

/// Thrown by JSONNode::Parse: what is wrong and where.
class JSONParseError : public std::runtime_error {
 public:
  JSONParseError(const std::string& what, SourcePosition where);
  SourcePosition where;
};

/// The JSON document model.
///
/// Reading is forgiving: a missing key or an index past the end gives the absent placeholder,
/// whose reads give 0, false and "". An object keeps its keys in insertion order. Adding follows
/// fixed rules that stored records rely on:
/// - adding a key replaces the value of an existing key;
/// - an addition is ignored when the value is absent, is a JSON null, its key is empty, or its
///   text form is empty (an empty string);
/// - adding an absent node (or a null pointer) to an array is ignored; a JSON null is kept there.
///
/// Nothing here is safe to share between threads while one of them changes it; reading a tree
/// from several threads at once is safe. Absent() and Parse may be used from any thread.
class JSONNode : public std::enable_shared_from_this<JSONNode> {
 public:
  virtual ~JSONNode() = default;

  virtual JSONNodeType Tag() const = 0;

  bool IsAbsent() const;  ///< The placeholder of a missing key or index, or a JSON null.
  bool IsNull() const { return Tag() == JSONNodeType::NullValue; }
  bool IsObject() const { return Tag() == JSONNodeType::Object; }
  bool IsArray() const { return Tag() == JSONNodeType::Array; }
  bool IsString() const { return Tag() == JSONNodeType::String; }
  bool IsNumber() const { return Tag() == JSONNodeType::Number; }
  bool IsBoolean() const { return Tag() == JSONNodeType::Boolean; }

  /// Number of children of an array or object; 0 for every other node.
  virtual size_t Count() const { return 0; }
  virtual bool HasKey(std::string_view key) const;

  /// The child under `key`, or the absent placeholder.
  virtual const JSONNode& operator[](std::string_view key) const;
  /// The child at `index`, or the absent placeholder.
  virtual const JSONNode& operator[](size_t index) const;
  const JSONNode& operator[](int index) const { return (*this)[static_cast<size_t>(index)]; }
  const JSONNode& operator[](const char* key) const { return (*this)[std::string_view(key)]; }

  /// The shared child under `key` or at `index`, or null.
  virtual JSONPtr Get(std::string_view key) const;
  virtual JSONPtr At(size_t index) const;

  /// Keys of an object in order; empty for every other node.
  virtual std::vector<std::string> Keys() const { return {}; }

  /// The text form: a string's own text, a number or bool as written in JSON, "null" for null,
  /// "" for the placeholder, and the compact JSON text of arrays and objects.
  /// A custom node gets its compact JSON text unless it overrides this.
  virtual std::string Value() const;

  /// Reads of a string parse its text ("12" reads 12, "true" reads true; text that is no number
  /// reads 0). Integer reads of a number truncate toward zero and saturate at the type's limits.
  double AsDouble() const;
  float AsFloat() const { return static_cast<float>(AsDouble()); }
  int AsInt() const;
  int64_t AsLong() const;
  bool AsBool() const;
  std::string AsString() const { return Value(); }

  /// This node when it is an object (or array), else null.
  virtual JSONObject* AsObject() { return nullptr; }
  virtual const JSONObject* AsObject() const { return nullptr; }
  virtual JSONArray* AsArray() { return nullptr; }
  virtual const JSONArray* AsArray() const { return nullptr; }

  /// JSON text, compact (indent < 0) or indented by `indent` spaces a level, one member a line.
  /// The placeholder writes as null.
  std::string ToString(int indent = -1) const;
  virtual void WriteTo(std::string& out, int indent, int depth) const = 0;

  SourcePosition Position() const { return position; }
  void SetPosition(SourcePosition where) { position = where; }

  /// Parses JSON text. Throws JSONParseError with the line and column of the fault. Nesting
  /// deeper than `maxDepth` is a fault too, so hostile text cannot exhaust the stack.
  static JSONPtr Parse(std::string_view text, int maxDepth = 256);

  /// The shared absent placeholder.
  static const JSONNode& Absent();

  static JSONPtr MakeString(std::string text);
  static JSONPtr MakeNumber(double value);
  /// A number that keeps every 64-bit integer exact (a double holds them only up to 2^53).
  static JSONPtr MakeInteger(int64_t value);
  static JSONPtr MakeBool(bool value);
  static JSONPtr MakeNull();

 private:
  SourcePosition position;
};

class JSONObject final : public JSONNode {
 public:
  JSONObject();
  JSONObject(const JSONObject& other);  ///< Shares the children of `other`.
  JSONObject& operator=(const JSONObject& other);
  ~JSONObject() override;

  JSONNodeType Tag() const override { return JSONNodeType::Object; }
  size_t Count() const override { return entries.size(); }
  bool HasKey(std::string_view key) const override;
  const JSONNode& operator[](std::string_view key) const override;
  const JSONNode& operator[](size_t index) const override;
  JSONPtr Get(std::string_view key) const override;
  JSONPtr At(size_t index) const override;
  std::vector<std::string> Keys() const override;
  JSONObject* AsObject() override { return this; }
  const JSONObject* AsObject() const override { return this; }
  void WriteTo(std::string& out, int indent, int depth) const override;

  /// Adds or replaces `key`, following the adding rules of JSONNode.
  void Add(std::string_view key, JSONPtr value);
  void Add(std::string_view key, std::string text) { Add(key, MakeString(std::move(text))); }
  void Add(std::string_view key, const char* text) { Add(key, MakeString(text)); }
  void Add(std::string_view key, double number) { Add(key, MakeNumber(number)); }
  void Add(std::string_view key, int number) { Add(key, MakeNumber(number)); }
  void Add(std::string_view key, int64_t number) { Add(key, MakeInteger(number)); }
  void Add(std::string_view key, bool flag) { Add(key, MakeBool(flag)); }
  /// Sets `key` whatever the value is (null included), replacing an existing value in place.
  void Set(std::string_view key, JSONPtr value);
  /// Removes `key`; returns its value, or null.
  JSONPtr Remove(std::string_view key);

  const std::vector<std::pair<std::string, JSONPtr>>& Entries() const { return entries; }

 private:
  struct KeyIndex;

  size_t Find(std::string_view key) const;  ///< Position of `key`, or Count().
  void Append(std::string_view key, JSONPtr value);
  void ReindexIfLarge();

  std::vector<std::pair<std::string, JSONPtr>> entries;  ///< Never holds a null pointer.
  /// Key to position; kept by the mutators once the object is large, so lookups stay cheap and
  /// reads never write.
  std::unique_ptr<KeyIndex> index;
};

class JSONArray final : public JSONNode {
 public:
  JSONNodeType Tag() const override { return JSONNodeType::Array; }
  size_t Count() const override { return items.size(); }
  const JSONNode& operator[](size_t index) const override;
  const JSONNode& operator[](std::string_view key) const override;
  JSONPtr At(size_t index) const override;
  JSONArray* AsArray() override { return this; }
  const JSONArray* AsArray() const override { return this; }
  void WriteTo(std::string& out, int indent, int depth) const override;

  /// Appends `value`; an absent one or a null pointer is ignored.
  void Add(JSONPtr value);
  /// Replaces the element at `index`; past the end it appends. A null pointer stores a JSON null.
  void Set(size_t index, JSONPtr value);
  /// Removes the element at `index`; returns it, or null past the end.
  JSONPtr RemoveAt(size_t index);

  const std::vector<JSONPtr>& Items() const { return items; }

 private:
  std::vector<JSONPtr> items;  ///< Never holds a null pointer.
};

std::shared_ptr<JSONObject> MakeJSONObject();
std::shared_ptr<JSONArray> MakeJSONArray();

/// Appends `text` to `out` as a quoted JSON string. Bytes that are not UTF-8 are written as
/// U+FFFD, so that the text always reads back.
void WriteJSONString(std::string& out, std::string_view text);

}  // namespace cf
