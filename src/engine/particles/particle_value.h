#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/curve.h"
#include "engine/core/reflection.h"

namespace cf {

/// A number that a particle module reads per particle or over time: a constant, a random pick
/// between two constants, or a curve over 0 to 1 times a multiplier.
struct ParticleValue {
  enum class Mode { Constant, RandomBetweenTwoConstants, Curve };

  Mode mode = Mode::Constant;
  float constant = 0;     ///< The constant, or the low end of the random range.
  float constantMax = 0;  ///< The high end of the random range.
  AnimationCurve curve;
  float multiplier = 1;  ///< Scales the curve.

  ParticleValue() = default;
  ParticleValue(float value) : constant(value), constantMax(value) {}
  static ParticleValue Between(float low, float high);
  static ParticleValue OverTime(AnimationCurve curve, float multiplier = 1);

  /// The value at `t` (0 to 1: a particle's age or the system's cycle) for a particle whose own
  /// random number is `random` (0 to 1).
  float Evaluate(float t, float random) const {
    if (mode == Mode::Constant) return constant;
    if (mode == Mode::RandomBetweenTwoConstants)
      return constant + (constantMax - constant) * random;
    return curve.Evaluate(t) * multiplier;
  }
  /// Whether it is one constant everywhere, so that a loop may read it once.
  bool IsConstant() const { return mode == Mode::Constant; }

  friend bool operator==(const ParticleValue&, const ParticleValue&) = default;
};

/// A colour that a particle module reads: one colour, a random blend between two, or a gradient
/// over 0 to 1. Linear RGBA, 0 to 1.
struct ParticleColor {
  enum class Mode { Color, RandomBetweenTwoColors, Gradient };

  Mode mode = Mode::Color;
  glm::vec4 color{1};     ///< The colour, or one end of the random blend.
  glm::vec4 colorMax{1};  ///< The other end of the random blend.
  Gradient gradient;

  ParticleColor() = default;
  ParticleColor(glm::vec4 value) : color(value), colorMax(value) {}
  static ParticleColor Between(glm::vec4 a, glm::vec4 b);
  static ParticleColor OverTime(Gradient gradient);

  glm::vec4 Evaluate(float t, float random) const {
    if (mode == Mode::Color) return color;
    if (mode == Mode::RandomBetweenTwoColors) return color + (colorMax - color) * random;
    return gradient.Evaluate(t);
  }

  friend bool operator==(const ParticleColor&, const ParticleColor&) = default;
};

/// Content writes a value as a number (a constant), as [low, high] (a random pick), or as
/// {"curve": ..., "multiplier": m}.
template <>
struct ValueCodec<ParticleValue> {
  static std::string Name() { return "particle value"; }
  static void Read(ParticleValue& value, const JSONNode& json, ReadContext& context);
  static JSONPtr Write(const ParticleValue& value, WriteContext& context);
  static void Copy(ParticleValue& to, const ParticleValue& from, CopyContext&) { to = from; }
};

/// Content writes a colour as [r, g, b, a], as {"min": [...], "max": [...]} (a random blend), or
/// as {"gradient": ...}.
template <>
struct ValueCodec<ParticleColor> {
  static std::string Name() { return "particle colour"; }
  static void Read(ParticleColor& value, const JSONNode& json, ReadContext& context);
  static JSONPtr Write(const ParticleColor& value, WriteContext& context);
  static void Copy(ParticleColor& to, const ParticleColor& from, CopyContext&) { to = from; }
};

}  // namespace cf
