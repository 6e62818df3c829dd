#pragma once

// Scans of the reflected types, library by library (see Assemblies). A generic class here is a
// class template whose closed forms carry a GenericForm marker naming it.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/reflection.h"
#include "toolkit/generic_form.h"

namespace cf::TypesGetter {

/// Every reflected type of every library, library by library.
std::vector<const TypeInfo*> GetAllTypes();

/// The types that are a `type` (derive from it or implement it) and are neither abstract nor
/// interfaces.
std::vector<const TypeInfo*> GetTypesThatImplementsInterface(const TypeInfo& type);
template <class T>
std::vector<const TypeInfo*> GetTypesThatImplementsInterface() {
  return GetTypesThatImplementsInterface(CurrentTypes().Get<T>());
}
template <class T>
std::vector<const TypeInfo*> GetTypesThatInheritFrom() {
  return GetTypesThatImplementsInterface<T>();
}

/// Made by default construction, as a T: records only, since engine objects are made by the
/// world and the assets, never bare.
template <class T>
std::vector<std::shared_ptr<T>> InstancesOf(const std::vector<const TypeInfo*>& types) {
  static_assert(!std::is_base_of_v<Object, T>, "engine objects are not made bare");
  const TypeInfo& wanted = CurrentTypes().Get<T>();
  std::vector<std::shared_ptr<T>> instances;
  for (const TypeInfo* type : types) {
    if (!type->IsConstructible() || !type->IsA(wanted)) continue;
    std::shared_ptr<void> made = type->Construct();
    instances.push_back(
        std::shared_ptr<T>(made, static_cast<T*>(type->Upcast(made.get(), wanted))));
  }
  return instances;
}

/// One new instance of each type that GetTypesThatImplementsInterface<T> finds, as a T.
template <class T>
std::vector<std::shared_ptr<T>> GetClassesThatImplementsInterface() {
  return InstancesOf<T>(GetTypesThatImplementsInterface<T>());
}
template <class T>
std::vector<std::shared_ptr<T>> GetClassesThatInheritFrom() {
  return GetClassesThatImplementsInterface<T>();
}

/// The definition that a closed form carries, or empty.
std::string_view GenericDefinitionOf(const TypeInfo& type);

/// The types whose direct base is a closed form of the class template `definition`.
std::vector<const TypeInfo*> GetTypesThatImplementsGenericClass(std::string_view definition);
/// The same for the template of which T is a closed form.
template <class T>
std::vector<const TypeInfo*> GetTypesThatImplementsGenericClass() {
  return GetTypesThatImplementsGenericClass(GenericDefinitionOf(CurrentTypes().Get<T>()));
}
/// One new instance of each of those types that is a T.
template <class T>
std::vector<std::shared_ptr<T>> GetClassesThatImplementsGenericClass() {
  return InstancesOf<T>(GetTypesThatImplementsGenericClass<T>());
}

/// Each type once for every interface it implements that is a form of `definition`, or for every
/// interface when its direct base is one: a type may come more than once.
std::vector<const TypeInfo*> GetAllTypesImplementingOpenGenericInterface(
    std::string_view definition);

/// "List<" + the last dot-separated part of the element's name + ">" for a list name
/// ("List<A.B.Item>" gives "List<Item>"); otherwise the last dot-separated part, cut again after
/// the last "+" (the name of a nested type).
std::string GetSimpleName(std::string_view typeName);
std::string GetSimpleName(const TypeInfo& type);

/// Whether `toCheck` or one of its bases is a closed form of `definition`.
bool IsSubclassOfRawGeneric(const TypeInfo& toCheck, std::string_view definition);

}  // namespace cf::TypesGetter
