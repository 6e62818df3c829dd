/*
 * Maps C++ types to JSON and back at compile time, then hides the type behind a run-time
 * interface. ValueCodec is specialised per kind of value, and the codecs for lists, optionals and
 * tables call the codec of their element, so nested types work by recursion. ValueTypeImpl wraps a
 * codec in virtual methods on void pointers, and ValueTypeOf hands out its shared instance. Read
 * reports bad content through the context's Fail, Write builds a JSON node, and Copy passes a
 * context along so that references inside a value can be remapped.
 */
#pragma once

// How each kind of C++ value reads from content, writes and copies. Included by reflection.h;
// a new kind of value gets one more ValueCodec specialisation here or beside its type.

#include <fmt/format.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace cf {

/// Writes a float in the shortest form that reads back to the same float.
JSONPtr MakeFloatNumber(float value);
// Both enum lookups can give null, and the enum codec tests for it: reading then refuses names,
// and writing falls back to a number.
const EnumInfo* FindEnumInfo(ReadContext& context, std::type_index type);
const EnumInfo* FindCurrentEnumInfo(std::type_index type);
const TypeInfo& CurrentTypeOf(std::type_index type, const char* name);
/// The type registry of the engine in use.
TypeRegistry& CurrentTypes();
/// Reads a reflected record's fields from an object, refusing keys that name no field (unless
/// the context skips them).
void ReadRecordFields(const TypeInfo& type, void* record, const JSONNode& json,
                      ReadContext& context);
// The void pointers here and below must point to a record of exactly the type that the TypeInfo
// describes, since nothing in the signature ties the two together.
std::shared_ptr<JSONObject> WriteRecordFields(const TypeInfo& type, const void* record,
                                              WriteContext& context);
void CopyRecordFields(const TypeInfo& type, void* to, const void* from, CopyContext& context);

// Left undefined, so that using a type without a codec fails to compile. Enable is the slot
// through which the enable_if specialisations below select whole families of types.
template <class V, class Enable = void>
struct ValueCodec;

template <>
struct ValueCodec<bool> {
  static std::string Name() { return "bool"; }
  static void Read(bool& value, const JSONNode& json, ReadContext& context) {
    // Strict on purpose of the format: 0, 1 or "true" in quotes is refused, not converted.
    if (!json.IsBoolean()) context.Fail(json, "expected true or false");
    value = json.AsBool();
  }
  static JSONPtr Write(const bool& value, WriteContext&) { return JSONNode::MakeBool(value); }
  static void Copy(bool& to, const bool& from, CopyContext&) { to = from; }
};

template <class V>
struct ValueCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
  static std::string Name() { return std::is_floating_point_v<V> ? "number" : "whole number"; }
  static void Read(V& value, const JSONNode& json, ReadContext& context) {
    if (!json.IsNumber()) context.Fail(json, "expected a number");
    const double number = json.AsDouble();
    if constexpr (std::is_integral_v<V>) {
      // 2.5 is refused because its floor is 2, while 2.0 passes as a whole number.
      if (number != std::floor(number)) context.Fail(json, "expected a whole number");
      // The range is tested on the double, before the cast, since casting a double that does not
      // fit the target type is undefined. For int8_t, 200 is above 127 and fails.
      if (number < static_cast<double>(std::numeric_limits<V>::lowest()) ||
          number > static_cast<double>(std::numeric_limits<V>::max()))
        context.Fail(json, "number out of range");
      // A double holds whole numbers exactly only up to 2^53, so int64_t takes its value from
      // AsLong instead of the double.
      value = std::is_same_v<V, int64_t> ? static_cast<V>(json.AsLong()) : static_cast<V>(number);
    } else {
      value = static_cast<V>(number);
    }
  }
  static JSONPtr Write(const V& value, WriteContext&) {
    // Widened to double, 0.1f would show as 0.10000000149011612, so floats have their own writer.
    if constexpr (std::is_same_v<V, float>) {
      return MakeFloatNumber(value);
    } else if constexpr (std::is_integral_v<V>) {
      // An unsigned 64-bit value above 9223372036854775807 does not fit int64_t and goes out as a
      // double.
      if (std::in_range<int64_t>(value)) return JSONNode::MakeInteger(static_cast<int64_t>(value));
      return JSONNode::MakeNumber(static_cast<double>(value));
    } else {
      return JSONNode::MakeNumber(static_cast<double>(value));
    }
  }
  static void Copy(V& to, const V& from, CopyContext&) { to = from; }
};

template <>
struct ValueCodec<std::string> {
  static std::string Name() { return "text"; }
  static void Read(std::string& value, const JSONNode& json, ReadContext& context) {
    if (!json.IsString()) context.Fail(json, "expected a text");
    value = json.Value();
  }
  static JSONPtr Write(const std::string& value, WriteContext&) {
    return JSONNode::MakeString(value);
  }
  static void Copy(std::string& to, const std::string& from, CopyContext&) { to = from; }
};

template <class E>
struct ValueCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Name() { return "choice"; }
  static void Read(E& value, const JSONNode& json, ReadContext& context) {
    if (json.IsNumber()) {
      // Numbers are taken without a look at the listed names, which lets the numbers that Write
      // emits for unnamed values read back.
      value = static_cast<E>(json.AsLong());
      return;
    }
    const EnumInfo* info = FindEnumInfo(context, typeid(E));
    // The lines after this use info without another test, so they rely on Fail not returning. The
    // other codecs count on the same.
    if (!json.IsString() || !info) context.Fail(json, "expected a number or the name of a value");
    std::optional<int64_t> found = info->ValueOf(json.Value());
    if (!found) {
      std::string names;
      // Builds the list for the message, with the separator before every name but the first, such
      // as "Red, Green, Blue".
      for (const auto& [name, number] : info->Values()) names += (names.empty() ? "" : ", ") + name;
      context.Fail(json, fmt::format("'{}' is no value of {} (one of: {})", json.Value(),
                                     info->FullName(), names));
    }
    value = static_cast<E>(*found);
  }
  static JSONPtr Write(const E& value, WriteContext&) {
    if (const EnumInfo* info = FindCurrentEnumInfo(typeid(E)))
      if (const std::string* name = info->NameOf(static_cast<int64_t>(value)))
        return JSONNode::MakeString(*name);
    // Reached when the enum has no info or the value no name, for example a combination of flags.
    return JSONNode::MakeNumber(static_cast<double>(static_cast<int64_t>(value)));
  }
  static void Copy(E& to, const E& from, CopyContext&) { to = from; }
};

/// Vectors are arrays of their components: [x, y] or [x, y, z] or [x, y, z, w].
template <glm::length_t N>
struct ValueCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static std::string Name() { return fmt::format("vector of {}", N); }
  static void Read(V& value, const JSONNode& json, ReadContext& context) {
    // The count must match exactly: [1, 2] for a vector of 3 is refused, not padded with zero.
    if (!json.IsArray() || json.Count() != static_cast<size_t>(N))
      context.Fail(json, fmt::format("expected an array of {} numbers", N));
    for (glm::length_t i = 0; i < N; ++i) {
      const JSONNode& component = json[static_cast<size_t>(i)];
      if (!component.IsNumber()) context.Fail(component, "expected a number");
      value[i] = component.AsFloat();
    }
  }
  static JSONPtr Write(const V& value, WriteContext&) {
    auto array = MakeJSONArray();
    for (glm::length_t i = 0; i < N; ++i) array->Add(MakeFloatNumber(value[i]));
    return array;
  }
  static void Copy(V& to, const V& from, CopyContext&) { to = from; }
};

/// Rotations are written as Euler angles in degrees, [x, y, z], applied in the order Z, X, Y.
template <>
struct ValueCodec<glm::quat> {
  static std::string Name() { return "rotation"; }
  static void Read(glm::quat& value, const JSONNode& json, ReadContext& context);
  static JSONPtr Write(const glm::quat& value, WriteContext& context);
  // Copies the quaternion itself, so no rounding from a detour through Euler angles creeps in.
  static void Copy(glm::quat& to, const glm::quat& from, CopyContext&) { to = from; }
};

template <class T>
struct ValueCodec<Ref<T>> {
  static std::string Name() { return "reference"; }
  static void Read(Ref<T>& value, const JSONNode& json, ReadContext& context) {
    if (json.IsNull()) {
      value = nullptr;
      return;
    }
    const TypeInfo& wanted = context.types.Get<T>();
    // The static_cast checks nothing, so the wanted type is handed to ResolveReference, whose
    // result must be null or an object of that type.
    value = Ref<T>(static_cast<T*>(context.ResolveReference(json, wanted).Get()));
  }
  static JSONPtr Write(const Ref<T>& value, WriteContext& context) {
    return context.NameReference(value.Get());
  }
  static void Copy(Ref<T>& to, const Ref<T>& from, CopyContext& context) {
    // Works on the id, not the pointer: the context may map it to another object, and the copy
    // then refers to that one instead of the source's target.
    to = Ref<T>(static_cast<T*>(detail::CurrentObjects().Resolve(context.Remap(from.Id()))));
  }
};

template <class V>
struct ValueCodec<std::vector<V>> {
  // Names nest by recursion: a vector of vectors of float is called "list of list of number".
  static std::string Name() { return "list of " + ValueCodec<V>::Name(); }
  static void Read(std::vector<V>& value, const JSONNode& json, ReadContext& context) {
    if (!json.IsArray()) context.Fail(json, "expected an array");
    // Clearing before the resize gives every element a fresh value; otherwise old elements would
    // show through wherever an element's codec leaves a part unset.
    value.clear();
    value.resize(json.Count());
    for (size_t i = 0; i < json.Count(); ++i) {
      // std::vector<bool> packs its bits and has no bool& to hand out, so the element is read into
      // a local first.
      if constexpr (std::is_same_v<V, bool>) {
        bool element = false;
        ValueCodec<bool>::Read(element, json[i], context);
        value[i] = element;
      } else {
        ValueCodec<V>::Read(value[i], json[i], context);
      }
    }
  }
  static JSONPtr Write(const std::vector<V>& value, WriteContext& context) {
    auto array = MakeJSONArray();
    for (const V& element : value) {
      JSONPtr written = ValueCodec<V>::Write(element, context);
      // An element's Write may give a null pointer; a JSON null takes its place so that later
      // elements keep their index.
      array->Add(written ? written : JSONNode::MakeNull());
    }
    return array;
  }
  static void Copy(std::vector<V>& to, const std::vector<V>& from, CopyContext& context) {
    // Unlike Read, this keeps the elements already there and copies over them; with 5 in the
    // target and 3 in the source, the last 2 are dropped.
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
      if constexpr (std::is_same_v<V, bool>)
        to[i] = from[i];
      else
        ValueCodec<V>::Copy(to[i], from[i], context);
    }
  }
};

template <class V>
struct ValueCodec<std::optional<V>> {
  static std::string Name() { return "optional " + ValueCodec<V>::Name(); }
  static void Read(std::optional<V>& value, const JSONNode& json, ReadContext& context) {
    // JSON null means empty and is used up here, so the inner codec does not get to see it.
    if (json.IsNull()) {
      value.reset();
      return;
    }
    // emplace discards any earlier value first, so V must be default constructible and reading
    // starts from a fresh one.
    ValueCodec<V>::Read(value.emplace(), json, context);
  }
  static JSONPtr Write(const std::optional<V>& value, WriteContext& context) {
    return value ? ValueCodec<V>::Write(*value, context) : JSONNode::MakeNull();
  }
  static void Copy(std::optional<V>& to, const std::optional<V>& from, CopyContext& context) {
    if (!from) {
      to.reset();
      return;
    }
    // An existing value is kept and copied over; a new one is made only when the target is empty.
    if (!to) to.emplace();
    ValueCodec<V>::Copy(*to, *from, context);
  }
};

template <class V>
struct ValueCodec<std::map<std::string, V>> {
  static std::string Name() { return "table of " + ValueCodec<V>::Name(); }
  static void Read(std::map<std::string, V>& value, const JSONNode& json, ReadContext& context) {
    if (!json.IsObject()) context.Fail(json, "expected an object");
    // Old entries go first, so the table ends with just the keys of the content. Indexing with a
    // key then creates the entry that the codec fills in place.
    value.clear();
    for (const auto& [key, element] : json.AsObject()->Entries())
      ValueCodec<V>::Read(value[key], *element, context);
  }
  static JSONPtr Write(const std::map<std::string, V>& value, WriteContext& context) {
    auto object = MakeJSONObject();
    // A std::map iterates in key order, so keys are set sorted, whatever order they were read in.
    for (const auto& [key, element] : value)
      object->Set(key, ValueCodec<V>::Write(element, context));
    return object;
  }
  static void Copy(std::map<std::string, V>& to, const std::map<std::string, V>& from,
                   CopyContext& context) {
    to.clear();
    for (const auto& [key, element] : from) ValueCodec<V>::Copy(to[key], element, context);
  }
};

/// A JSON object kept as it is, e.g. a module's configuration: a copy of the content's object, or
/// null for a JSON null. Copies are deep, so that an edit of one never shows in another.
template <>
struct ValueCodec<std::shared_ptr<JSONObject>> {
  static std::string Name() { return "JSON object"; }
  static void Read(std::shared_ptr<JSONObject>& value, const JSONNode& json, ReadContext& context);
  static JSONPtr Write(const std::shared_ptr<JSONObject>& value, WriteContext& context);
  static void Copy(std::shared_ptr<JSONObject>& to, const std::shared_ptr<JSONObject>& from,
                   CopyContext& context);
};

/// A reflected record (a plain type with a Describe function) reads and writes its fields.
template <class V>
struct ValueCodec<V, std::enable_if_t<Described<V> && !std::is_base_of_v<Object, V>>> {
  // Write and Copy look the type up in the registry of the engine in use, while Read takes the
  // registry from its context.
  static const TypeInfo& Type() { return CurrentTypes().template Get<V>(); }
  static std::string Name() { return "record"; }
  static void Read(V& value, const JSONNode& json, ReadContext& context) {
    ReadRecordFields(context.types.Get<V>(), &value, json, context);
  }
  static JSONPtr Write(const V& value, WriteContext& context) {
    return WriteRecordFields(Type(), &value, context);
  }
  static void Copy(V& to, const V& from, CopyContext& context) {
    CopyRecordFields(Type(), &to, &from, context);
  }
};

// Compile-time tests for ValueTypeImpl, which must not name element_type or value_type for a V
// that lacks them.
template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class V>
struct IsListValue : std::false_type {};
template <class V>
struct IsListValue<std::vector<V>> : std::true_type {};

// Holds no data: the caller owns the value and must pass pointers to a real V, because the casts
// from void are unchecked.
template <class V>
class ValueTypeImpl final : public ValueType {
 public:
  std::string Name() const override { return ValueCodec<V>::Name(); }
  void Read(void* value, const JSONNode& json, ReadContext& context) const override {
    ValueCodec<V>::Read(*static_cast<V*>(value), json, context);
  }
  JSONPtr Write(const void* value, WriteContext& context) const override {
    return ValueCodec<V>::Write(*static_cast<const V*>(value), context);
  }
  void Copy(void* to, const void* from, CopyContext& context) const override {
    ValueCodec<V>::Copy(*static_cast<V*>(to), *static_cast<const V*>(from), context);
  }
  // The shared_ptr<void> remembers how to destroy a V, so callers can drop it without knowing the
  // type. A V without a default constructor gives null, which callers must expect.
  std::shared_ptr<void> New() const override {
    if constexpr (std::is_default_constructible_v<V>)
      return std::make_shared<V>();
    else
      return nullptr;
  }
  // Peels off one level: for a list of lists it gives the type of the inner list, and for anything
  // but a std::vector null.
  const ValueType* ListElement() const override {
    if constexpr (IsListValue<V>::value)
      return &ValueTypeOf<typename V::value_type>();
    else
      return nullptr;
  }
  bool IsEnumeration() const override { return std::is_enum_v<V>; }
  // For a reference this is the type it points to, for a described type its own; other values,
  // such as numbers and lists of records, take the last branch unless they are described
  // themselves.
  const TypeInfo* Reflected() const override {
    if constexpr (IsRef<V>::value)
      return &CurrentTypeOf(typeid(typename V::element_type), "reference");
    else if constexpr (Described<V>)
      return &CurrentTypeOf(typeid(V), typeid(V).name());
    else
      return nullptr;
  }
  std::type_index CppType() const override { return typeid(V); }
};

template <class V>
const ValueType& ValueTypeOf() {
  // One instance per V, built on first use and kept until the program exits, so pointers to it,
  // like those from ListElement, can be stored.
  static const ValueTypeImpl<V> instance;
  return instance;
}

}  // namespace cf
