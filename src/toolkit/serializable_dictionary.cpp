/*
 * Registers the dictionary types with the reflection registry by expanding key kinds against value
 * kinds at compile time.
 */
#include "toolkit/serializable_dictionary.h"

namespace cf {

namespace {

namespace kinds = DictionaryKinds;

template <class Key, class... Values>
void RegisterWithKey(TypeRegistry& types) {
  (types.Register<SerializableDictionary<Key, Values>>(), ...);
}

// The outer fold goes through the keys, the inner one through the values: 5 keys times 11 values.
template <class... Keys>
void RegisterWithKeys(TypeRegistry& types) {
  (RegisterWithKey<Keys, kinds::Bool, kinds::Color, kinds::Float, kinds::SceneObject, kinds::Int,
                   kinds::JSON, kinds::String, kinds::Transform, kinds::Vector2, kinds::Vector3,
                   kinds::Vector4>(types),
   ...);
}

}  // namespace

void RegisterSerializableDictionaries(TypeRegistry& types) {
  RegisterWithKeys<kinds::Color, kinds::SceneObject, kinds::Int, kinds::String, kinds::Transform>(
      types);
}

}  // namespace cf
