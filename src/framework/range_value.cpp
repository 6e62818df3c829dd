#include "framework/range_value.h"

namespace cf {

void RangeVectorValue::Describe(TypeBuilder<RangeVectorValue>& type) {
  type.Named("Framework.Utils.RangeVectorValue")
      .Field("x", &RangeVectorValue::x)
      .Field("y", &RangeVectorValue::y)
      .Field("z", &RangeVectorValue::z);
}

glm::vec3 RangeVectorValue::GetRandom() const {
  const float drawnX = x.GetRandom();
  const float drawnY = y.GetRandom();
  const float drawnZ = z.GetRandom();
  return {drawnX, drawnY, drawnZ};
}

}  // namespace cf
