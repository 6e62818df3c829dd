#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace cf {

class Engine;

/// A library whose types are registered: the unit in which the reflection helpers scan types.
struct Assembly {
  std::string name;  ///< Empty for the types registered outside any library's registration.
  std::vector<const TypeInfo*> types;  ///< In registration order.
};

namespace Assemblies {

/// Registers a library's types: runs `registerTypes` on the engine's registry and lists every
/// type that the registry gained meanwhile as the library `name`.
void Load(Engine& engine, std::string name,
          const std::function<void(TypeRegistry&)>& registerTypes);

/// The libraries in load order, then, when there are any, the types that no library registered
/// (those registered on first use) as one unnamed assembly. Together they hold every type of the
/// engine's registry once.
std::vector<Assembly> Loaded(Engine& engine);

}  // namespace Assemblies

}  // namespace cf
