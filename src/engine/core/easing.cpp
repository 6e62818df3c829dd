/*
 * Turns a point in a motion's time into its eased progress, with one closed formula for each curve
 * shape. Evaluate answers for the ends itself and passes what lies strictly between 0 and 1 to
 * Inside, which picks the formula. The formulas rely on that range and are not called from
 * outside. Nothing here keeps state. A new ease needs its enumerator, a case in Inside and a name
 * in DescribeEase.
 */
#include "engine/core/easing.h"

#include <cmath>
#include <numbers>

#include "engine/core/reflection.h"

namespace cf {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// How far Back overshoots: about 10% past the end.
constexpr float kBack = 1.70158f;
// About 2.595. InOutBack halves each half's overshoot, so it needs a larger factor than kBack to
// still pass the ends by about 10%.
constexpr float kBackInOut = kBack * 1.525f;

float InPower(float t, int power) { return std::pow(t, static_cast<float>(power)); }
// InPower turned about the middle: power 2 at 0.5 gives 1 - 0.25 = 0.75, where InPower gives 0.25.
float OutPower(float t, int power) { return 1 - std::pow(1 - t, static_cast<float>(power)); }
// The factor 2^(p-1) brings the first half to exactly 0.5 at t = 0.5, where the second half
// starts. With power 2, 0.25 gives 2 * 0.0625 = 0.125 and 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPower(float t, int power) {
  const float p = static_cast<float>(power);
  return t < 0.5f ? std::pow(2.0f, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}

// At 0 this is 2^-10, about 0.001, rather than 0; OutExpo falls short of 1 by as much.
float InExpo(float t) { return std::pow(2.0f, 10 * t - 10); }
float OutExpo(float t) { return 1 - std::pow(2.0f, -10 * t); }
float InOutExpo(float t) {
  return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
}

// A quarter circle: 0.6 gives 1 - 0.8 = 0.2. Beyond 1 the root would be of a negative number and
// give NaN, so t must have been clamped.
float InCirc(float t) { return 1 - std::sqrt(1 - t * t); }
float OutCirc(float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
float InOutCirc(float t) {
  return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                  : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
}

// Below 0 until t reaches kBack / (kBack + 1), about 0.63, since the square term outweighs the
// cubic one up to there.
float InBack(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float OutBack(float t) {
  const float u = t - 1;
  return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
// u runs from 0 to 1 over the first half and v from -1 to 0 over the second; both formulas give
// 0.5 at the middle.
float InOutBack(float t) {
  const float u = 2 * t, v = 2 * t - 2;
  return t < 0.5f ? u * u * ((kBackInOut + 1) * u - kBackInOut) / 2
                  : (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2) / 2;
}

// A sine wave whose height doubles with every tenth of t. The offset 10.75 puts the sine at -1
// when t = 1, so the result ends on 1.
float InElastic(float t) {
  return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}
float OutElastic(float t) {
  return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
}
// Both halves share one wave, which is -1 at t = 0.5, so each gives 0.5 there and the curve has no
// jump.
float InOutElastic(float t) {
  const float wave = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
  return t < 0.5f ? -std::pow(2.0f, 20 * t - 10) * wave / 2
                  : std::pow(2.0f, -20 * t + 10) * wave / 2 + 1;
}

// Four falling arcs, each lower than the one before.
float OutBounce(float t) {
  // k is d squared, so the first arc reaches 1 at t = 1 / d. The floors make the others meet at 1
  // too: at 2 / d the second arc gives 0.25 + 0.75 and the third 0.0625 + 0.9375. Changing one
  // number alone opens a jump.
  constexpr float k = 7.5625f, d = 2.75f;
  auto arc = [&](float middle, float floor) {
    return k * (t - middle / d) * (t - middle / d) + floor;
  };
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) return arc(1.5f, 0.75f);
  if (t < 2.5f / d) return arc(2.25f, 0.9375f);
  return arc(2.625f, 0.984375f);
}
float InBounce(float t) { return 1 - OutBounce(1 - t); }
// Each half runs a whole bounce at double speed and half height; OutBounce(0) is 0, so both meet
// at 0.5.
float InOutBounce(float t) {
  return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
}

float Inside(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      return InExpo(t);
    case Ease::OutExpo:
      return OutExpo(t);
    case Ease::InOutExpo:
      return InOutExpo(t);
    case Ease::InCirc:
      return InCirc(t);
    case Ease::OutCirc:
      return OutCirc(t);
    case Ease::InOutCirc:
      return InOutCirc(t);
    case Ease::InBack:
      return InBack(t);
    case Ease::OutBack:
      return OutBack(t);
    case Ease::InOutBack:
      return InOutBack(t);
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::InOutElastic:
      return InOutElastic(t);
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOutBounce(t);
  }
  // Reached only by a value that matches no enumerator, such as one cast from a number; it moves
  // linearly.
  return t;
}

}  // namespace

// The first test is written as a negation so that NaN, which fails every comparison, also gives 0
// and never reaches the formulas.
float Evaluate(Ease ease, float t) {
  // The ends are exact whatever the rounding of the formulas: Expo and Elastic miss them.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return Inside(ease, t);
}

// Content refers to an ease by these strings, so changing one breaks the content that uses it.
void DescribeEase(TypeRegistry& registry) {
  registry.Enum<Ease>("Engine.Ease")
      .Value("Linear", Ease::Linear)
      .Value("InSine", Ease::InSine)
      .Value("OutSine", Ease::OutSine)
      .Value("InOutSine", Ease::InOutSine)
      .Value("InQuad", Ease::InQuad)
      .Value("OutQuad", Ease::OutQuad)
      .Value("InOutQuad", Ease::InOutQuad)
      .Value("InCubic", Ease::InCubic)
      .Value("OutCubic", Ease::OutCubic)
      .Value("InOutCubic", Ease::InOutCubic)
      .Value("InQuart", Ease::InQuart)
      .Value("OutQuart", Ease::OutQuart)
      .Value("InOutQuart", Ease::InOutQuart)
      .Value("InQuint", Ease::InQuint)
      .Value("OutQuint", Ease::OutQuint)
      .Value("InOutQuint", Ease::InOutQuint)
      .Value("InExpo", Ease::InExpo)
      .Value("OutExpo", Ease::OutExpo)
      .Value("InOutExpo", Ease::InOutExpo)
      .Value("InCirc", Ease::InCirc)
      .Value("OutCirc", Ease::OutCirc)
      .Value("InOutCirc", Ease::InOutCirc)
      .Value("InBack", Ease::InBack)
      .Value("OutBack", Ease::OutBack)
      .Value("InOutBack", Ease::InOutBack)
      .Value("InElastic", Ease::InElastic)
      .Value("OutElastic", Ease::OutElastic)
      .Value("InOutElastic", Ease::InOutElastic)
      .Value("InBounce", Ease::InBounce)
      .Value("OutBounce", Ease::OutBounce)
      .Value("InOutBounce", Ease::InOutBounce);
}

}  // namespace cf
