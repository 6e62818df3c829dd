#pragma once

// Conversions between the JSON document model and typed data: records (JSONBasedClass), lists and
// dictionaries of them, and plain values; and fusing and merging JSON trees.
//
// "Absent" means a null pointer, the placeholder of a missing key or index, or a JSON null. A
// node read "as an object" is the object itself, a record's ToJSON(), or absent for anything
// else. Nothing here logs or keeps state; what a record's Init or ToJSON throws reaches the caller.

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/render/texture.h"
#include "toolkit/json_based_class.h"
#include "toolkit/ordered_dictionary.h"

namespace cf {

/// A record type that the conversions can make: a JSONBasedClass made by default construction.
template <class T>
concept JSONRecord = std::is_base_of_v<JSONBasedClass, T> && std::is_default_constructible_v<T>;

template <class T>
using RecordList = std::vector<std::shared_ptr<T>>;

namespace detail {
template <class V>
struct IsSharedPointer : std::false_type {};
template <class T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};
template <class V>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class V>
struct IsRecordList : std::false_type {};
template <class T>
struct IsRecordList<std::vector<std::shared_ptr<T>>> : std::is_base_of<JSONBasedClass, T> {};
}  // namespace detail

namespace JSONExtensions {

bool IsAbsent(const JSONPtr& node);
/// The node as a JSON object: the object itself, a record's ToJSON(), or null.
std::shared_ptr<JSONObject> AsObject(const JSONPtr& node);

// From JSON to typed data ------------------------------------------------------------------------

/// A new T; when `json` reads as an object, filled with Init(json, id). Otherwise it keeps its
/// defaults.
template <JSONRecord T>
std::shared_ptr<T> ConvertInto(const JSONPtr& json, std::optional<std::string_view> id = {}) {
  auto record = std::make_shared<T>();
  if (std::shared_ptr<JSONObject> object = AsObject(json))
    static_cast<JSONBasedClass&>(*record).Init(object, id);
  return record;
}

/// None when `array` is absent or no array. Otherwise a record for every element, in order (one
/// with its defaults for an element that is no object), and each record takes its element's place
/// in `array`: afterwards the array holds the live records themselves, which later readers take
/// with SetIntoList<T> and which write themselves out as their current ToJSON().
template <JSONRecord T>
std::optional<RecordList<T>> ConvertIntoList(const JSONPtr& array) {
  JSONArray* items = array ? array->AsArray() : nullptr;
  if (!items) return std::nullopt;
  RecordList<T> records;
  records.reserve(items->Count());
  for (size_t i = 0; i < items->Count(); ++i) {
    std::shared_ptr<T> record = ConvertInto<T>(items->At(i));
    items->Set(i, record);
    records.push_back(std::move(record));
  }
  return records;
}

/// A record for each key of `object`, in key order, made with the key as its identifier.
template <JSONRecord T>
OrderedDictionary<std::string, std::shared_ptr<T>> ConvertIntoDictionary(const JSONNode& object) {
  OrderedDictionary<std::string, std::shared_ptr<T>> records;
  if (const JSONObject* entries = object.AsObject())
    for (const auto& [key, value] : entries->Entries())
      records.Set(key, ConvertInto<T>(value, std::string_view(key)));
  return records;
}

/// For each key whose value is an array with elements, the records of its elements in order,
/// made without an identifier; other keys are left out.
template <JSONRecord T>
OrderedDictionary<std::string, RecordList<T>> ConvertIntoListedDictionary(const JSONNode& object) {
  OrderedDictionary<std::string, RecordList<T>> lists;
  if (const JSONObject* entries = object.AsObject())
    for (const auto& [key, value] : entries->Entries()) {
      const JSONArray* items = value->AsArray();
      if (!items || items->Count() == 0) continue;
      RecordList<T> records;
      for (const JSONPtr& item : items->Items()) records.push_back(ConvertInto<T>(item));
      lists.Set(key, std::move(records));
    }
  return lists;
}

/// The elements of `array` that are nodes of type T (records already converted, say), in order.
template <class T>
std::vector<std::shared_ptr<T>> SetIntoList(const JSONNode& array) {
  static_assert(std::is_base_of_v<JSONNode, T>, "a node type");
  std::vector<std::shared_ptr<T>> nodes;
  if (const JSONArray* items = array.AsArray())
    for (const JSONPtr& item : items->Items())
      if (auto node = std::dynamic_pointer_cast<T>(item)) nodes.push_back(std::move(node));
  return nodes;
}

/// The values of `object` that are nodes of type T, under their keys.
template <class T>
OrderedDictionary<std::string, std::shared_ptr<T>> SetIntoDictionary(const JSONNode& object) {
  static_assert(std::is_base_of_v<JSONNode, T>, "a node type");
  OrderedDictionary<std::string, std::shared_ptr<T>> nodes;
  if (const JSONObject* entries = object.AsObject())
    for (const auto& [key, value] : entries->Entries())
      if (auto node = std::dynamic_pointer_cast<T>(value)) nodes.Set(key, std::move(node));
  return nodes;
}

/// As ConvertIntoListedDictionary, keeping the elements that are nodes of type T as they are.
template <class T>
OrderedDictionary<std::string, std::vector<std::shared_ptr<T>>> SetIntoListedDictionary(
    const JSONNode& object) {
  OrderedDictionary<std::string, std::vector<std::shared_ptr<T>>> lists;
  if (const JSONObject* entries = object.AsObject())
    for (const auto& [key, value] : entries->Entries()) {
      const JSONArray* items = value->AsArray();
      if (!items || items->Count() == 0) continue;
      lists.Set(key, SetIntoList<T>(*items));
    }
  return lists;
}

// From typed data to JSON ------------------------------------------------------------------------

/// The record's ToJSON(), or a new empty object for a null record.
template <class T>
std::shared_ptr<JSONObject> ToJSONSecure(const std::shared_ptr<T>& record) {
  return record ? record->ToJSON() : MakeJSONObject();
}

/// A new array of ToJSONSecure of every record that is not null, in order; empty for a null
/// `records`.
template <class Records>
requires(!std::is_pointer_v<Records>) std::shared_ptr<JSONArray> ConvertIntoJSONArray(
    const Records& records) {
  auto array = MakeJSONArray();
  for (const auto& record : records)
    if (record) array->Add(ToJSONSecure(record));
  return array;
}
template <class Records>
std::shared_ptr<JSONArray> ConvertIntoJSONArray(const Records* records) {
  return records ? ConvertIntoJSONArray(*records) : MakeJSONArray();
}

/// A new array of the nodes as they are (absent ones left out); null for a null `nodes`.
template <class Nodes>
requires(!std::is_pointer_v<Nodes>) std::shared_ptr<JSONArray> SetIntoJSONArray(
    const Nodes& nodes) {
  auto array = MakeJSONArray();
  for (const auto& node : nodes) array->Add(node);
  return array;
}
template <class Nodes>
std::shared_ptr<JSONArray> SetIntoJSONArray(const Nodes* nodes) {
  return nodes ? SetIntoJSONArray(*nodes) : nullptr;
}

/// A node for a value, tested in this order: an absent value (a null pointer, an empty optional
/// or std::any, nullptr) gives null; a record its ToJSON(); any other node itself; a signed 32- or
/// 64-bit integer, a float or a double a number (held as a double); text a string; a bool a bool;
/// anything else (unsigned or short integers, lists, dictionaries, engine objects) null. In a
/// std::any, nodes and records count when held as JSONPtr, std::shared_ptr<JSONObject>,
/// std::shared_ptr<JSONArray> or std::shared_ptr<JSONBasedClass>.
template <class V>
JSONPtr FromObject(const V& value);
JSONPtr FromAny(const std::any& value);
/// The node rule of FromObject: a record gives its ToJSON(), any other node itself.
JSONPtr FromNode(const JSONPtr& node);

template <class V>
JSONPtr FromObject(const V& value) {
  if constexpr (std::is_same_v<V, std::nullptr_t>) {
    return nullptr;
  } else if constexpr (std::is_same_v<V, std::any>) {
    return FromAny(value);
  } else if constexpr (detail::IsOptional<V>::value) {
    return value ? FromObject(*value) : nullptr;
  } else if constexpr (detail::IsSharedPointer<V>::value) {
    if constexpr (std::is_base_of_v<JSONNode, typename V::element_type>)
      return FromNode(value);
    else
      return nullptr;
  } else if constexpr (std::is_base_of_v<JSONBasedClass, V>) {
    return value.ToJSON();
  } else if constexpr (std::is_same_v<V, bool>) {
    return JSONNode::MakeBool(value);
  } else if constexpr (std::is_integral_v<V>) {
    constexpr bool wide = sizeof(V) == 4 || sizeof(V) == 8;
    if constexpr (std::is_signed_v<V> && wide && !std::is_same_v<V, wchar_t>)
      return JSONNode::MakeNumber(static_cast<double>(value));
    else
      return nullptr;
  } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
    return JSONNode::MakeNumber(static_cast<double>(value));
  } else if constexpr (std::is_convertible_v<const V&, const char*>) {
    const char* text = value;
    return text ? JSONNode::MakeString(text) : nullptr;
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return JSONNode::MakeString(std::string(std::string_view(value)));
  } else {
    return nullptr;
  }
}

// Pictures ---------------------------------------------------------------------------------------

/// {"width": pixels across, "height": pixels up, "texture": the Base64 text of its PNG encoding},
/// in that order. An empty texture has no PNG, and so no "texture".
std::shared_ptr<JSONObject> ConvertToJSON(const Texture2D& texture);
/// A new texture, owned by the caller, of the picture in the "texture" text of such an object; the
/// picture's own size wins over "width" and "height". Null when the text is no Base64 of a
/// readable picture.
Ref<Texture2D> ConvertToTexture2D(const JSONNode& json);

// Merging ----------------------------------------------------------------------------------------

/// A new object with every key of every object in order; a later value replaces an earlier one
/// of the same key. The value nodes are shared with the inputs, which stay as they were. Null
/// objects are skipped. The adding rules apply: null values and empty texts are not taken.
std::shared_ptr<JSONObject> Fuse(const std::vector<std::shared_ptr<JSONObject>>& objects);

/// Merges `added` into `base` in place, key by key: two objects under a key merge (recursively,
/// with the same `replace`); two arrays under a key merge as below when `replace` is false;
/// otherwise a key that `base` has keeps its value unless `replace`, and a new key (or, with
/// `replace`, any key) takes the added value. An absent added value never changes `base`.
JSONObject& Merge(JSONObject& base, const JSONObject& added, bool replace);
/// Merges `added` into `base` in place, index by index: two objects at an index merge; any other
/// added element, with `replace`, takes the place of the base one (past the end it is appended),
/// and without `replace` is appended to `base`.
JSONArray& Merge(JSONArray& base, const JSONArray& added, bool replace);

}  // namespace JSONExtensions

namespace DictionnaryExtensions {

/// A new object of each entry's key and FromObject of its value, in the dictionary's order;
/// entries whose value gives null, an empty key or an empty text are left out. A dictionary of
/// record lists gives an array of each record's ToJSON() under each key, an empty list an empty
/// array. Null for a null `dictionary`.
template <class Dictionary>
requires(!std::is_pointer_v<Dictionary>) std::shared_ptr<JSONObject> ConvertToJSON(
    const Dictionary& dictionary) {
  auto object = MakeJSONObject();
  for (const auto& [key, value] : dictionary) {
    using V = std::remove_cvref_t<decltype(value)>;
    if constexpr (detail::IsRecordList<V>::value) {
      auto array = MakeJSONArray();
      for (const auto& record : value)
        if (record) array->Add(record->ToJSON());
      object->Add(key, array);
    } else {
      object->Add(key, JSONExtensions::FromObject(static_cast<const V&>(value)));
    }
  }
  return object;
}
template <class Dictionary>
std::shared_ptr<JSONObject> ConvertToJSON(const Dictionary* dictionary) {
  return dictionary ? ConvertToJSON(*dictionary) : nullptr;
}

/// A new dictionary of every key of every dictionary, in order of first appearance; the first
/// value met for a key wins (the opposite of JSONExtensions::Fuse). The inputs stay as they were.
template <class Dictionaries>
auto Fuse(const Dictionaries& dictionaries) {
  std::remove_cvref_t<decltype(*std::begin(dictionaries))> fused;
  for (const auto& dictionary : dictionaries)
    for (const auto& [key, value] : dictionary) fused.TryAdd(key, value);
  return fused;
}

}  // namespace DictionnaryExtensions

}  // namespace cf
