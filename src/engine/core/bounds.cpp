/*
 * Describes the box to reflection by its centre and half-size fields.
 */
#include "engine/core/bounds.h"

#include "engine/core/reflection.h"

namespace cf {

void Bounds::Describe(TypeBuilder<Bounds>& type) {
  type.Named("Engine.Bounds").Field("center", &Bounds::center).Field("extents", &Bounds::extents);
}

}  // namespace cf
