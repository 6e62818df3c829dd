/*
 * Combines pairs of kinds into dictionary types that reflection can name, read and write. A kind
 * is a tag that is not stored itself: its Type selects the C++ type the dictionary holds, and its
 * name supplies one part of the record name. SerializableDictionary takes its storage from
 * OrderedDictionary and adds the naming and the description of its two fields. Five kinds (Color,
 * SceneObject, Int, String, Transform) serve as keys and all eleven as values. A new kind needs
 * its tag here, its aliases below and an entry in the lists that RegisterSerializableDictionaries
 * expands.
 */
#pragma once

// Dictionaries that settings assets and records hold in their authored data: one template,
// SerializableDictionary<KeyKind, ValueKind>, and a name for each pair of kinds, key kind + value
// kind + "Dictionary" ("StringStringDictionary", "IntSceneObjectDictionary"). Each is a reflected
// record named "Drune.Serialization." + that name, written as its keys and values, index by
// index: {"keys": ["a", "b"], "values": ["x", "y"]}. References among them (scene objects,
// transforms) are paths, as everywhere in scene data; colours are [r, g, b, a].

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/core/json.h"
#include "engine/core/reflection.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "toolkit/generic_form.h"
#include "toolkit/ordered_dictionary.h"

namespace cf {

/// The kinds of keys and values, each a C++ type and the name it gives the dictionary.
namespace DictionaryKinds {
// Used for values but not for keys, as are Float, JSON and the three vector kinds.
struct Bool {
  using Type = bool;
  // Forms part of the registered record name, as in "IntBoolDictionary", so a change here renames
  // every dictionary that uses the kind, and data that refers to the old name no longer matches.
  static constexpr const char* name = "Bool";
};
// Its own tag keeps IntColorDictionary and IntVector4Dictionary apart: both derive from
// OrderedDictionary<int32_t, glm::vec4>, yet they are different types with different record names.
struct Color {
  using Type = glm::vec4;  ///< Linear RGBA, 0 to 1.
  static constexpr const char* name = "Color";
};
struct Float {
  using Type = float;
  static constexpr const char* name = "Float";
};
// Inside this namespace the bare name SceneObject means this tag, so the engine's class must be
// written cf::SceneObject; without the qualifier, Ref would wrap the tag.
struct SceneObject {
  using Type = Ref<cf::SceneObject>;
  static constexpr const char* name = "SceneObject";
};
// The type is exactly 32 bits wide on every platform, so keys and values range from -2147483648 to
// 2147483647.
struct Int {
  using Type = int32_t;
  static constexpr const char* name = "Int";
};
// The value is a shared pointer: copying an entry copies the pointer and not the JSON object, so a
// change made through one copy shows in the others. A default-made value is null and must be
// tested before use.
struct JSON {
  using Type = std::shared_ptr<JSONObject>;
  static constexpr const char* name = "JSON";
};
// The dictionary owns its text, so an entry does not depend on the lifetime of the string it was
// made from.
struct String {
  using Type = std::string;
  static constexpr const char* name = "String";
};
// Needs the cf:: qualifier for the same reason as SceneObject: the tag hides the engine class of
// that name.
struct Transform {
  using Type = Ref<cf::Transform>;
  static constexpr const char* name = "Transform";
};
struct Vector2 {
  using Type = glm::vec2;
  static constexpr const char* name = "Vector2";
};
struct Vector3 {
  using Type = glm::vec3;
  static constexpr const char* name = "Vector3";
};
// Has the same C++ type as Color. Code that chooses by ValueKind::Type cannot tell the two apart;
// it has to look at the kind itself or at its name.
struct Vector4 {
  using Type = glm::vec4;
  static constexpr const char* name = "Vector4";
};
}  // namespace DictionaryKinds

/// A dictionary of KeyKind::Type to ValueKind::Type that authored data can hold (see above).
/// Kinds rather than C++ types name it, as colours and four-vectors share one C++ type.
template <class KeyKind, class ValueKind>
class SerializableDictionary
    : public OrderedDictionary<typename KeyKind::Type, typename ValueKind::Type> {
 public:
  // The same text for every pair of kinds, unlike Name(). Describe attaches it to each type as its
  // GenericForm mark, so all 55 records carry one common definition beside their own names.
  static constexpr const char* kDefinition = "Drune.Serialization.SerializableDictionary";

  // The key kind comes first, so the order of the arguments matters: Int and String give
  // "IntStringDictionary", String and Int give "StringIntDictionary". The std::string at the start
  // is needed because two character pointers cannot be joined with +.
  static std::string Name() { return std::string(KeyKind::name) + ValueKind::name + "Dictionary"; }

  // `keys` and `values` are members of OrderedDictionary. That base depends on the template
  // parameters, so the bare names would not be looked up in it; the SerializableDictionary::
  // qualifier makes them found.
  static void Describe(TypeBuilder<SerializableDictionary>& type) {
    // The field strings are the property names in the authored data, so they have to stay as they
    // are even if the members are renamed. The entry at one index of "keys" belongs to the entry
    // at the same index of "values": keys ["a", "b"] with values ["x", "y"] pair a with x and b
    // with y.
    type.Named("Drune.Serialization." + Name())
        .Mark(GenericForm{kDefinition})
        .Field("keys", &SerializableDictionary::keys)
        .Field("values", &SerializableDictionary::values);
  }
};

using ColorBoolDictionary = SerializableDictionary<DictionaryKinds::Color, DictionaryKinds::Bool>;
using ColorColorDictionary = SerializableDictionary<DictionaryKinds::Color, DictionaryKinds::Color>;
using ColorFloatDictionary = SerializableDictionary<DictionaryKinds::Color, DictionaryKinds::Float>;
using ColorSceneObjectDictionary =
    SerializableDictionary<DictionaryKinds::Color, DictionaryKinds::SceneObject>;
using ColorIntDictionary = SerializableDictionary<DictionaryKinds::Color, DictionaryKinds::Int>;
using ColorJSONDictionary = SerializableDictionary<DictionaryKinds::Color, DictionaryKinds::JSON>;
using ColorStringDictionary =
    SerializableDictionary<DictionaryKinds::Color, DictionaryKinds::String>;
using ColorTransformDictionary =
    SerializableDictionary<DictionaryKinds::Color, DictionaryKinds::Transform>;
using ColorVector2Dictionary =
    SerializableDictionary<DictionaryKinds::Color, DictionaryKinds::Vector2>;
using ColorVector3Dictionary =
    SerializableDictionary<DictionaryKinds::Color, DictionaryKinds::Vector3>;
using ColorVector4Dictionary =
    SerializableDictionary<DictionaryKinds::Color, DictionaryKinds::Vector4>;

using SceneObjectBoolDictionary =
    SerializableDictionary<DictionaryKinds::SceneObject, DictionaryKinds::Bool>;
using SceneObjectColorDictionary =
    SerializableDictionary<DictionaryKinds::SceneObject, DictionaryKinds::Color>;
using SceneObjectFloatDictionary =
    SerializableDictionary<DictionaryKinds::SceneObject, DictionaryKinds::Float>;
using SceneObjectSceneObjectDictionary =
    SerializableDictionary<DictionaryKinds::SceneObject, DictionaryKinds::SceneObject>;
using SceneObjectIntDictionary =
    SerializableDictionary<DictionaryKinds::SceneObject, DictionaryKinds::Int>;
using SceneObjectJSONDictionary =
    SerializableDictionary<DictionaryKinds::SceneObject, DictionaryKinds::JSON>;
using SceneObjectStringDictionary =
    SerializableDictionary<DictionaryKinds::SceneObject, DictionaryKinds::String>;
using SceneObjectTransformDictionary =
    SerializableDictionary<DictionaryKinds::SceneObject, DictionaryKinds::Transform>;
using SceneObjectVector2Dictionary =
    SerializableDictionary<DictionaryKinds::SceneObject, DictionaryKinds::Vector2>;
using SceneObjectVector3Dictionary =
    SerializableDictionary<DictionaryKinds::SceneObject, DictionaryKinds::Vector3>;
using SceneObjectVector4Dictionary =
    SerializableDictionary<DictionaryKinds::SceneObject, DictionaryKinds::Vector4>;

using IntBoolDictionary = SerializableDictionary<DictionaryKinds::Int, DictionaryKinds::Bool>;
using IntColorDictionary = SerializableDictionary<DictionaryKinds::Int, DictionaryKinds::Color>;
using IntFloatDictionary = SerializableDictionary<DictionaryKinds::Int, DictionaryKinds::Float>;
using IntSceneObjectDictionary =
    SerializableDictionary<DictionaryKinds::Int, DictionaryKinds::SceneObject>;
using IntIntDictionary = SerializableDictionary<DictionaryKinds::Int, DictionaryKinds::Int>;
using IntJSONDictionary = SerializableDictionary<DictionaryKinds::Int, DictionaryKinds::JSON>;
using IntStringDictionary = SerializableDictionary<DictionaryKinds::Int, DictionaryKinds::String>;
using IntTransformDictionary =
    SerializableDictionary<DictionaryKinds::Int, DictionaryKinds::Transform>;
using IntVector2Dictionary = SerializableDictionary<DictionaryKinds::Int, DictionaryKinds::Vector2>;
using IntVector3Dictionary = SerializableDictionary<DictionaryKinds::Int, DictionaryKinds::Vector3>;
using IntVector4Dictionary = SerializableDictionary<DictionaryKinds::Int, DictionaryKinds::Vector4>;

using StringBoolDictionary = SerializableDictionary<DictionaryKinds::String, DictionaryKinds::Bool>;
using StringColorDictionary =
    SerializableDictionary<DictionaryKinds::String, DictionaryKinds::Color>;
using StringFloatDictionary =
    SerializableDictionary<DictionaryKinds::String, DictionaryKinds::Float>;
using StringSceneObjectDictionary =
    SerializableDictionary<DictionaryKinds::String, DictionaryKinds::SceneObject>;
using StringIntDictionary = SerializableDictionary<DictionaryKinds::String, DictionaryKinds::Int>;
using StringJSONDictionary = SerializableDictionary<DictionaryKinds::String, DictionaryKinds::JSON>;
using StringStringDictionary =
    SerializableDictionary<DictionaryKinds::String, DictionaryKinds::String>;
using StringTransformDictionary =
    SerializableDictionary<DictionaryKinds::String, DictionaryKinds::Transform>;
using StringVector2Dictionary =
    SerializableDictionary<DictionaryKinds::String, DictionaryKinds::Vector2>;
using StringVector3Dictionary =
    SerializableDictionary<DictionaryKinds::String, DictionaryKinds::Vector3>;
using StringVector4Dictionary =
    SerializableDictionary<DictionaryKinds::String, DictionaryKinds::Vector4>;

using TransformBoolDictionary =
    SerializableDictionary<DictionaryKinds::Transform, DictionaryKinds::Bool>;
using TransformColorDictionary =
    SerializableDictionary<DictionaryKinds::Transform, DictionaryKinds::Color>;
using TransformFloatDictionary =
    SerializableDictionary<DictionaryKinds::Transform, DictionaryKinds::Float>;
using TransformSceneObjectDictionary =
    SerializableDictionary<DictionaryKinds::Transform, DictionaryKinds::SceneObject>;
using TransformIntDictionary =
    SerializableDictionary<DictionaryKinds::Transform, DictionaryKinds::Int>;
using TransformJSONDictionary =
    SerializableDictionary<DictionaryKinds::Transform, DictionaryKinds::JSON>;
using TransformStringDictionary =
    SerializableDictionary<DictionaryKinds::Transform, DictionaryKinds::String>;
using TransformTransformDictionary =
    SerializableDictionary<DictionaryKinds::Transform, DictionaryKinds::Transform>;
using TransformVector2Dictionary =
    SerializableDictionary<DictionaryKinds::Transform, DictionaryKinds::Vector2>;
using TransformVector3Dictionary =
    SerializableDictionary<DictionaryKinds::Transform, DictionaryKinds::Vector3>;
using TransformVector4Dictionary =
    SerializableDictionary<DictionaryKinds::Transform, DictionaryKinds::Vector4>;

/// Registers the 55 dictionaries of every key kind and value kind.
void RegisterSerializableDictionaries(TypeRegistry& types);

}  // namespace cf
