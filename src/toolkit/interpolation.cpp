/*
 * Turns progress t into eased progress through small pure functions that share no state. A Type
 * value picks its curve from a table by number, and the InterpolationParam overloads first divide
 * t by the duration. Curves may leave [0, 1], and only Lerp clamps the result.
 */
#include "toolkit/interpolation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cf::Interpolation {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

float Lin(float t) { return t; }
float Sin(float t) { return std::sin(t * kPi / 2); }
float Cos(float t) { return 1 - std::cos(t * kPi / 2); }
float Exp(float t) { return t * t; }
float Smoother(float t) { return t * t * t * (t * (6 * t - 15) + 10); }

float Boing(float t) {
  // Past 1 the base 1 - t would be negative, and pow with the exponent 2.2 would give NaN.
  t = std::clamp(t, 0.0f, 1.0f);
  return (t + std::sin(kPi * t * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f)) *
         (1 + 1.2f * (1 - t));
}

float Circle(float t) {
  if (t <= 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
  const float u = 2 * (t - 1);
  return 0.5f * (std::sqrt(1 - u * u) + 1);
}

float CircleOut(float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }

float Swing(float t) {
  if (t <= 0.5f) {
    const float u = 2 * t;
    // Dips to -0.125 at t = 0.25; the other half mirrors it with 1.125 at 0.75, and both meet at
    // 0.5.
    return 0.5f * u * u * (4 * u - 3);
  }
  const float u = 2 * (t - 1);
  return 0.5f * u * u * (4 * u + 3) + 1;
}

float SwingOut(float t, float rate) {
  const float u = t - 1;
  return u * u * ((rate + 1) * u + rate) + 1;
}
float SwingOut(float t) { return SwingOut(t, 2); }
float SwingIn(float t) { return 1 - SwingOut(t); }
float Swing4Out(float t) { return SwingOut(t, 4); }
float Swing6Out(float t) { return SwingOut(t, 6); }
float Swing8Out(float t) { return SwingOut(t, 8); }

float BounceOut(float t) {
  if (t == 1) return 1;
  // Starting half a width in puts t = 0 at the bottom of the first bounce: a = 0.17, u = 0.5,
  // result 0. At t = 0.34 the second bounce gives 1 - 0.26 = 0.74.
  float a = t + BouncesWidths[0] / 2;
  float width = BouncesWidths.back();
  float height = 0;
  for (size_t i = 0; i < BouncesWidths.size(); ++i) {
    if (a <= BouncesWidths[i]) {
      width = BouncesWidths[i];
      height = BouncesHeights[i];
      break;
    }
    a -= BouncesWidths[i];
  }
  const float u = a / width;
  return 1 - 4 * height * u * (1 - u);
}

float Exp10Out(float t) {
  const float last = std::pow(2.0f, -10.0f);
  return 1 - (std::pow(2.0f, -10 * t) - last) / (1 - last);
}

float Interpolate(Type type, float t) {
  using Curve = float (*)(float);
  // Entries must stay in the numeric order of Type; the cast picks the one-argument SwingOut.
  static constexpr std::array<Curve, 18> kInterpolations = {
      Lin,
      Sin,
      Cos,
      Exp,
      Cos,
      Smoother,
      Boing,
      Circle,
      Swing,
      SwingIn,
      static_cast<Curve>(SwingOut),
      BounceOut,
      CircleOut,
      Exp10Out,
      Swing4Out,
      Sin,
      Swing8Out,
      Swing6Out,
  };
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(kInterpolations.size())) return t;
  return kInterpolations[static_cast<size_t>(index)](t);
}

float Interpolate(const InterpolationParam& param, float t) {
  return Interpolate(param.type, t / param.duration);
}

float Lerp(float t, float from, float to, const InterpolationParam& param) {
  // Clamps the curve's result, not the progress: overshoot is cut off, and Sin at twice the
  // duration is back at `from`.
  const float blend = std::clamp(Interpolate(param.type, t / param.duration), 0.0f, 1.0f);
  return from + (to - from) * blend;
}

}  // namespace cf::Interpolation
