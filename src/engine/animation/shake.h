#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/animation/tween_track.h"

namespace cf {

class Random;

/// How a shake moves: its points are drawn once, so the same seed gives the same shake.
struct ShakeShape {
  float duration = 1;     ///< Seconds.
  glm::vec3 strength{1};  ///< Largest offset along each axis; 0 keeps that axis still.
  int vibrato = 10;       ///< Shakes a second.
  float randomness = 90;  ///< Degrees, 0 to 180: how far each shake turns from straight back.
  bool fadeOut = true;    ///< Whether the shakes shrink toward the end.
};

/// The offsets a shake passes through, evenly spaced over its progress after a start at no
/// offset: one for each shake, then a last one of zero, so the shake ends where it began. Each
/// shake heads back the way the last one came, turned by up to `randomness` degrees.
std::vector<glm::vec3> DrawShakePoints(const ShakeShape& shape, Random& random);

/// Shakes a vector around the value it had when the shake began, returning to it at the end.
class ShakeTrack final : public TweenTrack {
 public:
  ShakeTrack(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter,
             std::vector<glm::vec3> points);

  void Begin(bool from, bool relative) override;
  void Apply(float eased) override;

  /// The offset from the start at `progress` (clamped to [0, 1]).
  glm::vec3 OffsetAt(float progress) const;

 private:
  TweenGetter<glm::vec3> get;
  TweenSetter<glm::vec3> set;
  std::vector<glm::vec3> points;
  glm::vec3 centre{0};
};

/// Pushes a vector toward `punch` and lets it spring back: an oscillation of `vibrato` swings a
/// second that dies away linearly, ending at the start value. `elasticity` (0 to 1) scales the
/// swings past the start, away from the punch.
class PunchTrack final : public TweenTrack {
 public:
  PunchTrack(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, glm::vec3 punch,
             float duration, int vibrato, float elasticity);

  void Begin(bool from, bool relative) override;
  void Apply(float eased) override;

  /// The offset from the start at `progress` (clamped to [0, 1]).
  glm::vec3 OffsetAt(float progress) const;

 private:
  TweenGetter<glm::vec3> get;
  TweenSetter<glm::vec3> set;
  glm::vec3 punch;
  float swings;  ///< Whole oscillations over the punch.
  float elasticity;
  glm::vec3 centre{0};
};

}  // namespace cf
