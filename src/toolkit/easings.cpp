/*
 * Computes easing curves that turn a progress value into an eased one. Most are thin calls into
 * the engine's Evaluate; the elastic, back and bounce formulas are worked out here and do not
 * clamp their input. Interpolate is the entry by enum value: it uses that value as an index into a
 * table of function pointers, so table and enum must keep the same order. The functions share no
 * mutable state.
 */
#include "toolkit/easings.h"

#include <array>
#include <cmath>

#include "engine/core/easing.h"

namespace cf::Easings {

float Linear(float p) { return p; }

// The curves that the engine's eases already draw.
float QuadraticEaseIn(float p) { return Evaluate(Ease::InQuad, p); }
float QuadraticEaseOut(float p) { return Evaluate(Ease::OutQuad, p); }
float QuadraticEaseInOut(float p) { return Evaluate(Ease::InOutQuad, p); }
float CubicEaseIn(float p) { return Evaluate(Ease::InCubic, p); }
float CubicEaseOut(float p) { return Evaluate(Ease::OutCubic, p); }
float CubicEaseInOut(float p) { return Evaluate(Ease::InOutCubic, p); }
float QuarticEaseIn(float p) { return Evaluate(Ease::InQuart, p); }
float QuarticEaseOut(float p) { return Evaluate(Ease::OutQuart, p); }
float QuarticEaseInOut(float p) { return Evaluate(Ease::InOutQuart, p); }
float QuinticEaseIn(float p) { return Evaluate(Ease::InQuint, p); }
float QuinticEaseOut(float p) { return Evaluate(Ease::OutQuint, p); }
float QuinticEaseInOut(float p) { return Evaluate(Ease::InOutQuint, p); }
float SineEaseIn(float p) { return Evaluate(Ease::InSine, p); }
float SineEaseOut(float p) { return Evaluate(Ease::OutSine, p); }
float SineEaseInOut(float p) { return Evaluate(Ease::InOutSine, p); }
float CircularEaseIn(float p) { return Evaluate(Ease::InCirc, p); }
float CircularEaseOut(float p) { return Evaluate(Ease::OutCirc, p); }
float CircularEaseInOut(float p) { return Evaluate(Ease::InOutCirc, p); }
float ExponentialEaseIn(float p) { return Evaluate(Ease::InExpo, p); }
float ExponentialEaseOut(float p) { return Evaluate(Ease::OutExpo, p); }
float ExponentialEaseInOut(float p) { return Evaluate(Ease::InOutExpo, p); }

// The power of two is the envelope: 2^-10 at the start and 1 at p = 1, where the sine of 13
// quarter turns is also 1, so the curve ends on 1.
float ElasticEaseIn(float p) { return std::sin(13 * HALFPI * p) * std::pow(2.0f, 10 * (p - 1)); }
float ElasticEaseOut(float p) {
  // Equals 1 - ElasticEaseIn(1 - p). At p = 0 the sine is -1 and the added 1 brings the result to
  // 0.
  return std::sin(-13 * HALFPI * (p + 1)) * std::pow(2.0f, -10 * p) + 1;
}
float ElasticEaseInOut(float p) {
  if (p < 0.5f) return 0.5f * std::sin(13 * HALFPI * (2 * p)) * std::pow(2.0f, 10 * (2 * p - 1));
  // ElasticEaseOut at 2p - 1, halved and raised by 0.5. Both halves give 0.5 at p = 0.5, so the
  // curve has no jump there.
  return 0.5f * (std::sin(-13 * HALFPI * (2 * p)) * std::pow(2.0f, -10 * (2 * p - 1)) + 2);
}

namespace {
// Back(0.5) is 0.125 - 0.5 = -0.375, so BackEaseOut(0.5) overshoots to 1.375.
float Back(float f) { return f * f * f - f * std::sin(f * PI); }
}  // namespace

float BackEaseIn(float p) { return Back(p); }
float BackEaseOut(float p) { return 1 - Back(1 - p); }
float BackEaseInOut(float p) {
  if (p < 0.5f) return 0.5f * Back(2 * p);
  return 0.5f * (1 - Back(1 - (2 * p - 1))) + 0.5f;
}

float BounceEaseOut(float p) {
  // The float suffix matters: 4 / 11 in integers would be 0. Neighbouring arcs meet at 1, and
  // between those points they dip to 0.7, 0.91 and 0.973.
  if (p < 4 / 11.0f) return 121 * p * p / 16;
  if (p < 8 / 11.0f) return 363 / 40.0f * p * p - 99 / 10.0f * p + 17 / 5.0f;
  if (p < 9 / 10.0f) return 4356 / 361.0f * p * p - 35442 / 1805.0f * p + 16061 / 1805.0f;
  return 54 / 5.0f * p * p - 513 / 25.0f * p + 268 / 25.0f;
}
float BounceEaseIn(float p) { return 1 - BounceEaseOut(1 - p); }
float BounceEaseInOut(float p) {
  if (p < 0.5f) return 0.5f * (1 - BounceEaseOut(1 - 2 * p));
  return 0.5f * BounceEaseOut(2 * p - 1) + 0.5f;
}

float Interpolate(float t, EasingFunctions function) {
  using Curve = float (*)(float);
  // Entry n must be the curve whose enumerator is n, such as ElasticEaseIn at 22. A list shorter
  // than the stated size still compiles and leaves null pointers at the end.
  static constexpr std::array<Curve, 31> kCurves = {
      Linear,
      QuadraticEaseIn,
      QuadraticEaseOut,
      QuadraticEaseInOut,
      CubicEaseIn,
      CubicEaseOut,
      CubicEaseInOut,
      QuarticEaseIn,
      QuarticEaseOut,
      QuarticEaseInOut,
      QuinticEaseIn,
      QuinticEaseOut,
      QuinticEaseInOut,
      SineEaseIn,
      SineEaseOut,
      SineEaseInOut,
      CircularEaseIn,
      CircularEaseOut,
      CircularEaseInOut,
      ExponentialEaseIn,
      ExponentialEaseOut,
      ExponentialEaseInOut,
      ElasticEaseIn,
      ElasticEaseOut,
      ElasticEaseInOut,
      BackEaseIn,
      BackEaseOut,
      BackEaseInOut,
      BounceEaseIn,
      BounceEaseOut,
      BounceEaseInOut,
  };
  const int index = static_cast<int>(function);
  if (index < 0 || index >= static_cast<int>(kCurves.size())) return t;
  return kCurves[static_cast<size_t>(index)](t);
}

}  // namespace cf::Easings
