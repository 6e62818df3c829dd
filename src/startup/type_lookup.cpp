/*
 * Registers the type names of the lookup and its entry interface with the engine.
 */
#include "startup/type_lookup.h"

namespace cf {

void ITypeLookable::Describe(TypeBuilder<ITypeLookable>& type) {
  type.Named("Framework.ITypeLookable");
}

void TypeLookup::Describe(TypeBuilder<TypeLookup>& type) {
  type.Named("Framework.TypeLookup").Base<Component>();
}

}  // namespace cf
