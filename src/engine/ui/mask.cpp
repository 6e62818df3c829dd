/*
 * Registers the two mask components with the type system; only `Mask` has a field to register.
 */
#include "engine/ui/mask.h"

namespace cf {

void Mask::Describe(TypeBuilder<Mask>& type) {
  type.Named("Engine.Mask").Base<Component>().Field("showMaskGraphic", &Mask::showMaskGraphic);
}

void RectMask2D::Describe(TypeBuilder<RectMask2D>& type) {
  type.Named("Engine.RectMask2D").Base<Component>();
}

}  // namespace cf
