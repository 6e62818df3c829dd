/*
 * Turns pictures, records and type-erased values into JSON nodes, rebuilds pictures from them, and
 * combines JSON trees. A record is first replaced by what its ToJSON() gives, whereas plain nodes
 * pass through as the same shared node. Fuse fills a fresh top-level object, while the two Merge
 * overloads call each other to walk nested objects and arrays, editing the base tree as they go.
 */
#include "toolkit/json_extensions.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/adopt.h"
#include "engine/core/engine.h"
#include "toolkit/base64.h"

namespace cf::JSONExtensions {

namespace {

/// The node as a JSONObject proper (not a record, whose ToJSON() is a copy to merge into).
JSONObject* Plain(const JSONPtr& node) { return dynamic_cast<JSONObject*>(node.get()); }

/// Sets `key` unless the value is absent.
void SetUnlessAbsent(JSONObject& object, const std::string& key, const JSONPtr& value) {
  if (!IsAbsent(value)) object.Set(key, value);
}

// The pointer form of any_cast gives null on a mismatch instead of throwing, and matches only the
// exact type V, with no conversions.
template <class V>
const V* Held(const std::any& value) {
  return std::any_cast<V>(&value);
}

}  // namespace

std::shared_ptr<JSONObject> ConvertToJSON(const Texture2D& texture) {
  auto object = MakeJSONObject();
  object->Add("width", texture.Width());
  object->Add("height", texture.Height());
  // An empty encoding becomes an empty text, which Add does not take, so the key is then missing.
  object->Add("texture", Base64::Encode(texture.EncodeToPNG()));
  return object;
}

Ref<Texture2D> ConvertToTexture2D(const JSONNode& json) {
  const std::optional<std::vector<uint8_t>> bytes = Base64::Decode(json["texture"].AsString());
  if (!bytes) return nullptr;
  // Negative sizes are raised to 0. The unique_ptr frees the texture if loading fails; only a
  // loaded one is adopted by the engine.
  auto texture = std::make_unique<Texture2D>(std::max(json["width"].AsInt(), 0),
                                             std::max(json["height"].AsInt(), 0), true);
  if (!texture->LoadImage(*bytes)) return nullptr;
  return Adopt(Engine::Current(), std::move(texture));
}

bool IsAbsent(const JSONPtr& node) { return !node || node->IsAbsent(); }

std::shared_ptr<JSONObject> AsObject(const JSONPtr& node) {
  if (!node) return nullptr;
  if (auto record = std::dynamic_pointer_cast<JSONBasedClass>(node)) return record->ToJSON();
  if (auto object = std::dynamic_pointer_cast<JSONObject>(node)) return object;
  return nullptr;
}

JSONPtr FromNode(const JSONPtr& node) {
  if (!node) return nullptr;
  if (auto record = std::dynamic_pointer_cast<JSONBasedClass>(node)) return record->ToJSON();
  return node;
}

JSONPtr FromAny(const std::any& value) {
  if (!value.has_value() || Held<std::nullptr_t>(value)) return nullptr;
  if (const auto* node = Held<JSONPtr>(value)) return FromNode(*node);
  // A std::shared_ptr to a derived record type does not match here and ends as null; cast it to
  // the base pointer before storing it.
  if (const auto* node = Held<std::shared_ptr<JSONBasedClass>>(value)) return FromNode(*node);
  if (const auto* node = Held<std::shared_ptr<JSONObject>>(value)) return FromNode(*node);
  if (const auto* node = Held<std::shared_ptr<JSONArray>>(value)) return FromNode(*node);
  if (const auto* number = Held<int32_t>(value)) return FromObject(*number);
  if (const auto* number = Held<float>(value)) return FromObject(*number);
  if (const auto* number = Held<double>(value)) return FromObject(*number);
  // long and long long are distinct types even at equal width, so each needs its own test. The
  // number becomes a double, so integers beyond 2^53 may be rounded: 9007199254740993 becomes
  // 9007199254740992.
  if (const auto* number = Held<long>(value)) return FromObject(*number);
  if (const auto* number = Held<long long>(value)) return FromObject(*number);
  if (const auto* text = Held<std::string>(value)) return FromObject(*text);
  if (const auto* text = Held<const char*>(value)) return FromObject(*text);
  if (const auto* text = Held<std::string_view>(value)) return FromObject(*text);
  if (const auto* flag = Held<bool>(value)) return FromObject(*flag);
  return nullptr;
}

std::shared_ptr<JSONObject> Fuse(const std::vector<std::shared_ptr<JSONObject>>& objects) {
  auto fused = MakeJSONObject();
  for (const std::shared_ptr<JSONObject>& object : objects) {
    if (!object) continue;
    // Since Add skips empty texts, fusing {"a":"x"} with {"a":""} keeps "x".
    for (const auto& [key, value] : object->Entries()) fused->Add(key, value);
  }
  return fused;
}

JSONObject& Merge(JSONObject& base, const JSONObject& added, bool replace) {
  for (const auto& [key, value] : added.Entries()) {
    const JSONPtr existing = base.Get(key);
    if (!existing) {
      SetUnlessAbsent(base, key, value);
      continue;
    }
    // A record yields null here, so it is kept or replaced whole: merging into its ToJSON() result
    // could leave the record itself unchanged.
    JSONObject* baseObject = Plain(existing);
    JSONObject* addedObject = Plain(value);
    if (baseObject && addedObject) {
      Merge(*baseObject, *addedObject, replace);
      continue;  // merged in place: the base object already stands under the key
    }
    JSONArray* baseArray = existing->AsArray();
    const JSONArray* addedArray = value->AsArray();
    // With base [1,2] and added [3], the result is [1,2,3] without `replace`; with it, control
    // falls through and the whole array becomes [3].
    if (baseArray && addedArray && !replace) {
      Merge(*baseArray, *addedArray, false);
      continue;
    }
    if (replace) SetUnlessAbsent(base, key, value);
  }
  return base;
}

JSONArray& Merge(JSONArray& base, const JSONArray& added, bool replace) {
  for (size_t i = 0; i < added.Count(); ++i) {
    const JSONPtr value = added.At(i);
    // An index past the end of the base gives no plain object, so the added element goes to the
    // Set or Add branch.
    JSONObject* baseObject = Plain(base.At(i));
    JSONObject* addedObject = Plain(value);
    if (baseObject && addedObject)
      Merge(*baseObject, *addedObject, replace);
    else if (replace)
      base.Set(i, value);
    else
      base.Add(value);
  }
  return base;
}

}  // namespace cf::JSONExtensions
