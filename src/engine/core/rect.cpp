/*
 * Describes the rectangle as four fields, which are written in this order.
 */
#include "engine/core/rect.h"

#include "engine/core/reflection.h"

namespace cf {

void Rect::Describe(TypeBuilder<Rect>& type) {
  type.Named("Engine.Rect")
      .Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height);
}

}  // namespace cf
