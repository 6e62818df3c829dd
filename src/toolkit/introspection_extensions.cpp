/*
 * Finds types, fields and methods by name through the engine's reflection. Type lookups go through
 * a locked cache kept by the engine. Member lookups first test the flags with Selects, then walk
 * from the instance's type up its bases, so the most derived match comes first. Locate is the
 * shared field search: it pairs a field with its address, which the header's templates read or
 * write.
 */
#include "toolkit/introspection_extensions.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>

#include "engine/core/engine.h"
#include "toolkit/assemblies.h"

namespace cf::IntrospectionExtensions {

namespace {

/// Type names looked up so far, found or not, for the engine's life.
struct TypeNameCache {
  std::mutex lock;
  // The transparent std::less<> lets find take a string_view without building a string.
  std::map<std::string, const TypeInfo*, std::less<>> types;
};

// Tries the whole name first, and splits at the first comma only if that fails: "A.B, core"
// becomes type "A.B" in library "core".
const TypeInfo* LookUp(Engine& engine, std::string_view typeName) {
  if (const TypeInfo* found = engine.Types().Find(typeName)) return found;
  // "Full.Name, library": the type of that full name among the library's types.
  const size_t comma = typeName.find(',');
  if (comma == std::string_view::npos) return nullptr;
  const std::string_view fullName = typeName.substr(0, comma);
  std::string_view library = typeName.substr(comma + 1);
  // With nothing but spaces after the comma the search gives npos; min caps it at the size, since
  // remove_prefix must not go past the end.
  library.remove_prefix(std::min(library.find_first_not_of(' '), library.size()));
  for (const Assembly& assembly : Assemblies::Loaded(engine)) {
    if (assembly.name != library) continue;
    for (const TypeInfo* type : assembly.types)
      if (type->FullName() == fullName) return type;
  }
  return nullptr;
}

/// Whether `flags` select the listed members: instance ones, of any visibility.
bool Selects(BindingFlags flags) {
  // Instance alone gives false, and so does Public | NonPublic without Instance.
  return HasFlag(flags, BindingFlags::Instance) &&
         (HasFlag(flags, BindingFlags::Public) || HasFlag(flags, BindingFlags::NonPublic));
}

bool Ignored(const std::vector<std::string>& ignore, const std::string& name) {
  return std::find(ignore.begin(), ignore.end(), name) != ignore.end();
}

}  // namespace

const TypeInfo* GetTypeFromString(std::string_view typeName) {
  if (typeName.empty()) return nullptr;
  Engine& engine = Engine::Current();
  TypeNameCache& cache = engine.Static<TypeNameCache>();
  // Held through the lookup as well, so a second thread asking for the same name waits and then
  // finds the stored answer.
  std::lock_guard hold(cache.lock);
  if (auto known = cache.types.find(typeName); known != cache.types.end()) return known->second;
  const TypeInfo* found = LookUp(engine, typeName);
  cache.types.emplace(std::string(typeName), found);
  return found;
}

bool IsList(const ValueType* type) { return type && type->ListElement(); }

std::vector<ClassFieldsData> GetAllFields(ReflectedInstance atype, BindingFlags flag,
                                          const std::vector<std::string>& fieldsToIgnore) {
  std::vector<ClassFieldsData> fields;
  if (!atype || !Selects(flag)) return fields;
  for (const TypeInfo* type = atype.type; type; type = type->Base()) {
    // A field is located from a pointer to the type that declares it, so the address is converted
    // for each level, always from the original instance and not from the previous base.
    void* self = atype.type->Upcast(atype.address, *type);
    for (const FieldInfo& field : type->OwnFields()) {
      if (Ignored(fieldsToIgnore, field.name)) continue;
      // The try sits inside the loop so that one unreadable field does not lose the others.
      try {
        fields.emplace_back(field.name, BoxedValue::Copy(*field.type, field.In(self)), field.type);
      } catch (const std::exception& error) {
        Engine::Current().Logger().Error(
            fmt::format("{}.{} could not be read: {}", type->FullName(), field.name, error.what()));
      }
    }
  }
  return fields;
}

std::vector<ClassFieldsData> GetPublicFields(ReflectedInstance atype, BindingFlags flag,
                                             const std::vector<std::string>& fieldsToIgnore) {
  return GetAllFields(atype, flag, fieldsToIgnore);
}

std::vector<const MethodInfo*> GetAllMethods(ReflectedInstance atype, BindingFlags flag,
                                             const std::vector<std::string>& ignore) {
  std::vector<const MethodInfo*> methods;
  // Tests only the type, not the address: listing methods needs no live instance, while
  // GetAllFields has values to read.
  if (!atype.type || !Selects(flag)) return methods;
  for (const TypeInfo* type = atype.type; type; type = type->Base())
    type->ForEachMethod([&](const TypeInfo& declaredBy, const MethodInfo& method) {
      // Keeps a method only at the level that declares it, so one also reported for a derived type
      // is not listed twice.
      if (&declaredBy == type && !Ignored(ignore, method.name)) methods.push_back(&method);
    });
  return methods;
}

std::vector<const MethodInfo*> GetPublicMethods(ReflectedInstance atype, BindingFlags flag,
                                                const std::vector<std::string>& ignore) {
  return GetAllMethods(atype, flag, ignore);
}

std::pair<const FieldInfo*, void*> detail::Locate(ReflectedInstance obj, std::string_view name,
                                                  BindingFlags flags, bool ownOnly) {
  if (!obj || !Selects(flags)) return {nullptr, nullptr};
  // With `ownOnly` the step sets `type` to null, ending the walk after one level. SetFieldValue
  // searches this way and GetFieldValue does not, so a base's field can be read by name through a
  // derived instance but not written.
  for (const TypeInfo* type = obj.type; type; type = ownOnly ? nullptr : type->Base())
    for (const FieldInfo& field : type->OwnFields())
      if (field.name == name) return {&field, field.In(obj.type->Upcast(obj.address, *type))};
  return {nullptr, nullptr};
}

// The concrete type is unknown here, so a default value is made and copied over the target through
// the ValueType itself.
void detail::WriteDefault(const ValueType& type, void* target) {
  const std::shared_ptr<void> absent = type.New();
  if (!absent) throw InvalidCastError("a " + type.Name() + " has no default to write");
  CopyContext same;
  type.Copy(target, absent.get(), same);
}

const FieldInfo* GetSpecificField(ReflectedInstance obj, std::string_view name,
                                  BindingFlags bindingFlags) {
  return detail::Locate(obj, name, bindingFlags, false).first;
}

const MethodInfo* GetSpecificMethod(const TypeInfo& t, std::string_view name,
                                    BindingFlags bindingFlags) {
  return Selects(bindingFlags) ? t.FindMethod(name) : nullptr;
}

const MethodInfo* GetMethod(ReflectedInstance obj, std::string_view name,
                            BindingFlags bindingFlags) {
  return obj.type ? GetSpecificMethod(*obj.type, name, bindingFlags) : nullptr;
}

}  // namespace cf::IntrospectionExtensions
