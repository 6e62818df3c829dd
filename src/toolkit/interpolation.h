#pragma once

// An older set of 18 named curves, kept for the callers that name them, with a small record of a
// duration and a curve. Progress t is normally in [0, 1].

#include <array>

namespace cf::Interpolation {

enum class Type {
  Lin = 0,
  Sin = 1,
  Cos = 2,
  Exp = 3,
  Smooth = 4,
  Smoother = 5,
  Boing = 6,
  Circle = 7,
  Swing = 8,
  SwingIn = 9,
  SwingOut = 10,
  BounceOut = 11,
  CircleOut = 12,
  Exp10Out = 13,
  Swing4Out = 14,
  SinOut = 15,
  Swing8Out = 16,
  Swing6Out = 17,
};

struct InterpolationParam {
  float duration = 0.1f;  ///< Seconds that t / duration maps onto [0, 1].
  Interpolation::Type type = Interpolation::Type::Exp;
};

/// The widths and heights of the bounces of BounceOut, the first entered at its middle.
inline constexpr std::array<float, 4> BouncesWidths = {0.34f, 0.34f, 0.2f, 0.15f};
inline constexpr std::array<float, 4> BouncesHeights = {1, 0.26f, 0.11f, 0.03f};

/// The curve of `type` at `t`; `t` itself for a value that names no curve.
float Interpolate(Type type, float t);
/// The curve of `param.type` at t / param.duration.
float Interpolate(const InterpolationParam& param, float t);
/// From `from` to `to` by the curve of `param.type` at t / param.duration, the blend factor held
/// in [0, 1].
float Lerp(float t, float from, float to, const InterpolationParam& param);

float Lin(float t);
/// sin(t π / 2); SinOut is the same curve.
float Sin(float t);
/// 1 - cos(t π / 2); Smooth is the same curve.
float Cos(float t);
/// t².
float Exp(float t);
/// t³ (t (6t - 15) + 10): flat at both ends, to the second derivative.
float Smoother(float t);
/// Overshoots and wobbles into 1; t is held in [0, 1].
float Boing(float t);
/// Two quarter circles: slow, fast, slow.
float Circle(float t);
/// A quarter circle that leaves fast and lands flat: sqrt(1 - (t - 1)²).
float CircleOut(float t);
/// Backs off, rushes and overshoots, then settles, on both halves.
float Swing(float t);
/// 1 - SwingOut(t): from 1 at 0 down to 0 at 1.
float SwingIn(float t);
/// Overshoots 1 and comes back: u² (3u + 2) + 1 with u = t - 1.
float SwingOut(float t);
/// SwingOut with a free overshoot: u² ((rate + 1) u + rate) + 1 with u = t - 1.
float SwingOut(float t, float rate);
float Swing4Out(float t);
float Swing6Out(float t);
float Swing8Out(float t);
/// Parabolic bounces of BouncesWidths and BouncesHeights; 1 from the end of the last one on.
float BounceOut(float t);
/// 1 - 2^(-10 t), stretched to give exactly 1 at 1.
float Exp10Out(float t);

}  // namespace cf::Interpolation
