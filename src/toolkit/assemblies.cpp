/*
 * Groups the types of the engine's registry by the library that registered them. Load runs a
 * registration and records the types it added in a list held by the engine; Loaded copies that
 * list and adds the types no library claimed.
 */
#include "toolkit/assemblies.h"

#include <unordered_set>
#include <utility>

#include "engine/core/engine.h"

namespace cf::Assemblies {

namespace {
/// The engine's libraries in load order.
struct LoadedAssemblies {
  std::vector<Assembly> libraries;
};
}  // namespace

void Load(Engine& engine, std::string name,
          const std::function<void(TypeRegistry&)>& registerTypes) {
  TypeRegistry& types = engine.Types();
  const size_t before = types.All().size();
  registerTypes(types);
  Assembly library{std::move(name), {}};
  // Relies on the registry appending: with 10 types before and 13 after, indices 10 to 12 belong
  // to this library.
  for (size_t i = before; i < types.All().size(); ++i)
    library.types.push_back(types.All()[i].get());
  engine.Static<LoadedAssemblies>().libraries.push_back(std::move(library));
}

std::vector<Assembly> Loaded(Engine& engine) {
  // A copy, so the unnamed remainder added below is not stored and is worked out afresh on each
  // call.
  std::vector<Assembly> assemblies = engine.Static<LoadedAssemblies>().libraries;
  std::unordered_set<const TypeInfo*> listed;
  for (const Assembly& assembly : assemblies)
    listed.insert(assembly.types.begin(), assembly.types.end());
  Assembly rest;
  for (const auto& type : engine.Types().All())
    if (!listed.contains(type.get())) rest.types.push_back(type.get());
  if (!rest.types.empty()) assemblies.push_back(std::move(rest));
  return assemblies;
}

}  // namespace cf::Assemblies
