/*
 * Adds AssetBundle to the type registry the caller passes in.
 */
#include "engine/net/register_types.h"

#include "engine/net/asset_bundle.h"

namespace cf::net {

void RegisterTypes(TypeRegistry& types) { types.Register<AssetBundle>(); }

}  // namespace cf::net
