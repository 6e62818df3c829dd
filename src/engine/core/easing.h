#pragma once

namespace cf {

class TypeRegistry;

/// The shape of a motion over its progress: how far along (0 to 1, though Back and Elastic
/// overshoot) a value is at a point of its time (0 to 1).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The eased progress at `t`, which is clamped to [0, 1]. Every ease gives exactly 0 at 0 and
/// exactly 1 at 1, so a motion lands on its end value.
float Evaluate(Ease ease, float t);

/// Adds the names of Ease to `registry` as "Engine.Ease", so that content may name an ease.
void DescribeEase(TypeRegistry& registry);

}  // namespace cf
