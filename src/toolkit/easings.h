#pragma once

// The toolkit's set of 31 easing curves, chosen by EasingFunctions. Progress t is normally in
// [0, 1]. The polynomial, sine, circular and exponential curves are the engine's own eases
// (engine/core/easing.h), which hold their ends outside [0, 1]; the elastic, back and bounce
// curves here are shapes of their own, unlike the engine's eases of those names.

namespace cf::Easings {

inline constexpr float PI = 3.1415927f;
inline constexpr float HALFPI = 1.5707964f;

enum class EasingFunctions {
  Linear = 0,
  QuadraticEaseIn = 1,
  QuadraticEaseOut = 2,
  QuadraticEaseInOut = 3,
  CubicEaseIn = 4,
  CubicEaseOut = 5,
  CubicEaseInOut = 6,
  QuarticEaseIn = 7,
  QuarticEaseOut = 8,
  QuarticEaseInOut = 9,
  QuinticEaseIn = 10,
  QuinticEaseOut = 11,
  QuinticEaseInOut = 12,
  SineEaseIn = 13,
  SineEaseOut = 14,
  SineEaseInOut = 15,
  CircularEaseIn = 16,
  CircularEaseOut = 17,
  CircularEaseInOut = 18,
  ExponentialEaseIn = 19,
  ExponentialEaseOut = 20,
  ExponentialEaseInOut = 21,
  ElasticEaseIn = 22,
  ElasticEaseOut = 23,
  ElasticEaseInOut = 24,
  BackEaseIn = 25,
  BackEaseOut = 26,
  BackEaseInOut = 27,
  BounceEaseIn = 28,
  BounceEaseOut = 29,
  BounceEaseInOut = 30,
};

/// The chosen curve at `t`; Linear, and any value outside 1 to 30, give `t` itself.
float Interpolate(float t, EasingFunctions function);

float Linear(float p);
float QuadraticEaseIn(float p);
float QuadraticEaseOut(float p);
float QuadraticEaseInOut(float p);
float CubicEaseIn(float p);
float CubicEaseOut(float p);
float CubicEaseInOut(float p);
float QuarticEaseIn(float p);
float QuarticEaseOut(float p);
float QuarticEaseInOut(float p);
float QuinticEaseIn(float p);
float QuinticEaseOut(float p);
float QuinticEaseInOut(float p);
float SineEaseIn(float p);
float SineEaseOut(float p);
float SineEaseInOut(float p);
float CircularEaseIn(float p);
float CircularEaseOut(float p);
float CircularEaseInOut(float p);
float ExponentialEaseIn(float p);
float ExponentialEaseOut(float p);
float ExponentialEaseInOut(float p);
/// sin(13 HALFPI p) 2^(10 (p - 1)): thirteen quarter turns growing into the end.
float ElasticEaseIn(float p);
float ElasticEaseOut(float p);
float ElasticEaseInOut(float p);
/// p^3 - p sin(p PI): dips below 0 before it goes.
float BackEaseIn(float p);
float BackEaseOut(float p);
float BackEaseInOut(float p);
float BounceEaseIn(float p);
/// Four parabolic arcs that touch 1 at 4/11, 8/11, 9/10 and 1.
float BounceEaseOut(float p);
float BounceEaseInOut(float p);

}  // namespace cf::Easings
