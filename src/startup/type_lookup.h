#pragma once

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "startup/framework_singleton.h"

namespace cf {

/// An object kept in the TypeLookup, sorted by its Order.
class ITypeLookable {
 public:
  static void Describe(TypeBuilder<ITypeLookable>& type);
  virtual ~ITypeLookable() = default;
  /// The sort key, lowest first.
  virtual int Order() const = 0;
};

/// A registry of objects by type, handed out sorted by their Order.
class TypeLookup final : public Framework::Utils::Singleton<TypeLookup> {
 public:
  static void Describe(TypeBuilder<TypeLookup>& type);

  /// Appends `object` to the list of T; the same object may be registered twice.
  template <class T, class RealType = T>
  void Register(RealType& object) {
    static_assert(std::is_base_of_v<Object, RealType> &&
                  std::is_base_of_v<ITypeLookable, RealType>);
    types[std::type_index(typeid(T))].emplace_back(&object);
  }
  /// Forgets the whole list of T.
  template <class T>
  void UnRegisterType() {
    types.erase(std::type_index(typeid(T)));
  }
  /// The live objects of T's list, sorted by Order (the stored list keeps that order). Throws
  /// std::bad_cast when a stored object is not a T.
  template <class T>
  std::vector<Ref<T>> Get();
  /// The first of Get<T>(), or null.
  template <class T>
  Ref<T> GetFirst() {
    std::vector<Ref<T>> all = Get<T>();
    return all.empty() ? nullptr : all.front();
  }

 private:
  std::unordered_map<std::type_index, std::vector<Ref<Object>>> types;
};

template <class T>
std::vector<Ref<T>> TypeLookup::Get() {
  std::vector<Ref<T>> result;
  auto found = types.find(std::type_index(typeid(T)));
  if (found == types.end()) return result;
  std::vector<Ref<Object>>& list = found->second;
  std::erase_if(list, [](const Ref<Object>& object) { return !object; });
  auto order = [](const Ref<Object>& object) {
    return dynamic_cast<const ITypeLookable&>(*object).Order();
  };
  std::sort(list.begin(), list.end(),
            [&](const Ref<Object>& a, const Ref<Object>& b) { return order(a) < order(b); });
  for (const Ref<Object>& object : list) result.emplace_back(&dynamic_cast<T&>(*object));
  return result;
}

}  // namespace cf
