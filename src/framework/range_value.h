#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <stdexcept>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "toolkit/generic_form.h"

namespace cf {

/// A range to draw from, for content: whole numbers from `min` up to `max` excluded, floats
/// from `min` to `max` both included, from the engine's shared generator.
template <class T>
struct RangeValue {
  static void Describe(TypeBuilder<RangeValue>& type) {
    if constexpr (std::is_same_v<T, float>)
      type.Named("Framework.Utils.RangeFloatValue");
    else if constexpr (std::is_same_v<T, int32_t>)
      type.Named("Framework.Utils.RangeIntValue");
    type.Mark(GenericForm{"Framework.Utils.RangeValue"})
        .Field("min", &RangeValue::min)
        .Field("max", &RangeValue::max);
  }

  T Min() const { return min; }
  T Max() const { return max; }

  /// Throws std::logic_error for a type that has no random draw.
  T GetRandom() const {
    if constexpr (std::is_same_v<T, int32_t>)
      return Engine::Current().Rand().Range(min, max);
    else if constexpr (std::is_same_v<T, float>)
      return Engine::Current().Rand().Range(min, max);
    else
      throw std::logic_error("no random for this type");
  }

  T min{};
  T max{};
};

using RangeFloatValue = RangeValue<float>;
using RangeIntValue = RangeValue<int32_t>;

/// A box to draw points from, an axis at a time.
struct RangeVectorValue {
  static void Describe(TypeBuilder<RangeVectorValue>& type);
  /// Draws x, then y, then z.
  glm::vec3 GetRandom() const;

  RangeFloatValue x;
  RangeFloatValue y;
  RangeFloatValue z;
};

}  // namespace cf
