/*
 * Scans the reflected types of the current engine's libraries by ancestry or generic definition,
 * and shortens type names for display. The scans start from the flat list that GetAllTypes builds
 * anew on each call, so results keep library order and each scan costs a full pass. Generic
 * matching rests on the GenericForm marker alone, compared as exact text through IsFormOf.
 */
#include "toolkit/types_getter.h"

#include "engine/core/engine.h"
#include "toolkit/assemblies.h"

namespace cf::TypesGetter {

namespace {

// The null test lets callers pass the Base() of a type that has none. The empty test keeps an
// unmarked type, whose definition reads as empty, from matching an empty `definition`.
bool IsFormOf(const TypeInfo* type, std::string_view definition) {
  return type && !definition.empty() && GenericDefinitionOf(*type) == definition;
}

std::string_view LastDotPart(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

}  // namespace

std::vector<const TypeInfo*> GetAllTypes() {
  std::vector<const TypeInfo*> types;
  for (const Assembly& assembly : Assemblies::Loaded(Engine::Current()))
    types.insert(types.end(), assembly.types.begin(), assembly.types.end());
  return types;
}

std::vector<const TypeInfo*> GetTypesThatImplementsInterface(const TypeInfo& type) {
  std::vector<const TypeInfo*> found;
  for (const TypeInfo* candidate : GetAllTypes())
    if (candidate->IsA(type) && !candidate->IsAbstract()) found.push_back(candidate);
  return found;
}

std::string_view GenericDefinitionOf(const TypeInfo& type) {
  const GenericForm* form = type.Marker<GenericForm>();
  return form ? std::string_view(form->definition) : std::string_view();
}

std::vector<const TypeInfo*> GetTypesThatImplementsGenericClass(std::string_view definition) {
  std::vector<const TypeInfo*> found;
  for (const TypeInfo* type : GetAllTypes())
    if (IsFormOf(type->Base(), definition)) found.push_back(type);
  return found;
}

std::vector<const TypeInfo*> GetAllTypesImplementingOpenGenericInterface(
    std::string_view definition) {
  std::vector<const TypeInfo*> found;
  // The base is tested inside the interface loop, so a type with three interfaces and a matching
  // base comes three times.
  for (const TypeInfo* type : GetAllTypes())
    for (const TypeInfo* implemented : type->Interfaces())
      if (IsFormOf(implemented, definition) || IsFormOf(type->Base(), definition))
        found.push_back(type);
  return found;
}

std::string GetSimpleName(std::string_view typeName) {
  if (typeName.starts_with("List<") && typeName.ends_with('>')) {
    // Drops the 5 characters of "List<" and the closing ">": "List<A.B.Item>" has 14, so 8 remain,
    // "A.B.Item".
    const std::string_view element = typeName.substr(5, typeName.size() - 6);
    return "List<" + std::string(LastDotPart(element)) + ">";
  }
  // "A.Outer+Inner" becomes "Outer+Inner" here and "Inner" after the cut at the plus.
  std::string_view simple = LastDotPart(typeName);
  if (const size_t plus = simple.rfind('+'); plus != std::string_view::npos)
    simple.remove_prefix(plus + 1);
  return std::string(simple);
}

std::string GetSimpleName(const TypeInfo& type) { return GetSimpleName(type.FullName()); }

bool IsSubclassOfRawGeneric(const TypeInfo& toCheck, std::string_view definition) {
  for (const TypeInfo* type = &toCheck; type; type = type->Base())
    if (IsFormOf(type, definition)) return true;
  return false;
}

}  // namespace cf::TypesGetter
