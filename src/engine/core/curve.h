#pragma once

#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace cf {

/// One key of an AnimationCurve. Tangents are slopes: value units per unit of curve time.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   ///< Slope on arrival at the key.
  float outTangent = 0;  ///< Slope on leaving the key.

  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// A value over time, for content to shape a motion or a rate. Keys are kept sorted by time and
/// joined by cubic Hermite segments shaped by their tangents. Before the first key the curve holds
/// the first value, after the last key the last value; an empty curve is 0 everywhere.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Sorts `keys` by time; of keys at the same time, the later one stays.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// From (t0, v0) to (t1, v1), leaving and arriving flat.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// `value` from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float t) const;

  /// Adds a key in time order and returns its index; a key at the time of an existing one
  /// replaces it.
  size_t AddKey(Keyframe key);

  /// Gives every key smooth tangents: an inner key takes the slope of the straight line through
  /// its two neighbours (for arrival and leaving alike, so the curve has no kink there), an end
  /// key the slope of the straight line to its one neighbour, and a lone key is flat. Two keys so
  /// make a straight line.
  void SmoothTangents();

  std::span<const Keyframe> Keys() const { return keys; }

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> keys;  ///< Sorted by time, no two at the same time.
};

/// One key of a Gradient: a colour (linear RGBA, 0 to 1) at a time from 0 to 1.
struct GradientKey {
  float time = 0;
  glm::vec4 color{1};

  friend bool operator==(const GradientKey&, const GradientKey&) = default;
};

/// Colours over 0 to 1, blended linearly between keys kept sorted by time. Before the first key
/// it holds the first colour, after the last the last one; an empty gradient is opaque white.
class Gradient {
 public:
  Gradient() = default;
  /// Sorts `keys` by time, clamping each time to [0, 1]; of keys at the same time, the later one
  /// stays.
  explicit Gradient(std::vector<GradientKey> keys);

  /// From `from` at 0 to `to` at 1.
  static Gradient Blend(glm::vec4 from, glm::vec4 to);

  glm::vec4 Evaluate(float t) const;

  /// Adds a key in time order (its time clamped to [0, 1]) and returns its index; a key at the
  /// time of an existing one replaces it.
  size_t AddKey(float time, glm::vec4 color);

  std::span<const GradientKey> Keys() const { return keys; }

  friend bool operator==(const Gradient&, const Gradient&) = default;

 private:
  std::vector<GradientKey> keys;  ///< Sorted by time, no two at the same time.
};

/// A curve reads from content as {"keys": [[time, value, inTangent, outTangent], ...]}, or in
/// short as [[time, value], ...], whose tangents are then the smooth ones of
/// AnimationCurve::SmoothTangents. Keys go forward in time. It writes in the long form.
template <>
struct ValueCodec<AnimationCurve> {
  static std::string Name() { return "curve"; }
  static void Read(AnimationCurve& value, const JSONNode& json, ReadContext& context);
  static JSONPtr Write(const AnimationCurve& value, WriteContext& context);
  static void Copy(AnimationCurve& to, const AnimationCurve& from, CopyContext&) { to = from; }
};

/// A gradient reads from content and writes as {"keys": [[time, r, g, b, a], ...]}, with times
/// going forward from 0 to 1.
template <>
struct ValueCodec<Gradient> {
  static std::string Name() { return "gradient"; }
  static void Read(Gradient& value, const JSONNode& json, ReadContext& context);
  static JSONPtr Write(const Gradient& value, WriteContext& context);
  static void Copy(Gradient& to, const Gradient& from, CopyContext&) { to = from; }
};

}  // namespace cf
