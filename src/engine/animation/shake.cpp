/*
 * Computes the offsets of shakes and punches and adds them to the value read when the track
 * begins. A shake's randomness is spent up front in DrawShakePoints, and ShakeTrack then
 * interpolates between the stored points. PunchTrack needs no points: its offset is a damped sine
 * of the progress. Begin has to run before Apply, as it reads the centre.
 */
#include "engine/animation/shake.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "engine/core/random.h"

namespace cf {

namespace {

constexpr float kTiny = 1e-4f;

glm::vec3 RandomDirection(Random& random) {
  // An even draw of height and angle spreads directions evenly over the sphere, without crowding
  // at the poles.
  const float z = random.Range(-1.0f, 1.0f);
  const float angle = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
  const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  return {ring * std::cos(angle), ring * std::sin(angle), z};
}

// `direction` without the axes that `strength` keeps still, at unit length; `fallback` when
// nothing is left of it.
glm::vec3 WithinAxes(glm::vec3 direction, glm::vec3 strength, glm::vec3 fallback) {
  for (int axis = 0; axis < 3; ++axis)
    if (strength[axis] == 0) direction[axis] = 0;
  const float length = glm::length(direction);
  return length > kTiny ? direction / length : fallback;
}

// `direction` turned by up to `degrees` about a random axis across it.
glm::vec3 Turn(glm::vec3 direction, float degrees, Random& random) {
  // The cross product lies at right angles to `direction`, so the turn has its full angle. It
  // vanishes when the random direction is parallel, and then there is no axis to turn about.
  const glm::vec3 axis = glm::cross(direction, RandomDirection(random));
  const float angle = glm::radians(random.Range(-degrees, degrees));
  if (glm::length(axis) < kTiny) return direction;
  return glm::angleAxis(angle, glm::normalize(axis)) * direction;
}

}  // namespace

std::vector<glm::vec3> DrawShakePoints(const ShakeShape& shape, Random& random) {
  // A vibrato of 10 over 0.5 s gives 5 shakes; a very short shake still gets one.
  const int shakes = std::max(1, static_cast<int>(std::lround(shape.vibrato * shape.duration)));
  const float randomness = std::clamp(shape.randomness, 0.0f, 180.0f);
  // The diagonal of the axes that may move, or x when all are still, in which case the zero
  // strength cancels the offset anyway.
  const glm::vec3 firstAxis = WithinAxes(glm::vec3(1, 1, 1), shape.strength, glm::vec3(1, 0, 0));
  std::vector<glm::vec3> points;
  points.reserve(shakes + 1);
  glm::vec3 direction = WithinAxes(RandomDirection(random), shape.strength, firstAxis);
  for (int shake = 0; shake < shakes; ++shake) {
    if (shake > 0)
      direction = WithinAxes(Turn(-direction, randomness, random), shape.strength, -direction);
    // With 5 shakes the factors are 1, 0.8, 0.6, 0.4 and 0.2.
    const float fade = shape.fadeOut ? 1 - static_cast<float>(shake) / shakes : 1;
    points.push_back(direction * shape.strength * fade);
  }
  points.emplace_back(0);
  return points;
}

ShakeTrack::ShakeTrack(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter,
                       std::vector<glm::vec3> shakePoints)
    : get(std::move(getter)), set(std::move(setter)), points(std::move(shakePoints)) {}

void ShakeTrack::Begin(bool, bool) { centre = get(); }

void ShakeTrack::Apply(float eased) { set(centre + OffsetAt(eased)); }

glm::vec3 ShakeTrack::OffsetAt(float progress) const {
  if (points.empty()) return glm::vec3(0);
  // Segment i runs from point i - 1 to point i, with a point -1 of no offset.
  const float along = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(points.size());
  // With 4 points, progress 0.625 lies 2.5 along: segment 2, halfway from point 1 to point 2.
  // Progress 1 gives 4, which is held to segment 3 and ends on its point.
  const size_t segment = std::min(static_cast<size_t>(along), points.size() - 1);
  const glm::vec3 from = segment == 0 ? glm::vec3(0) : points[segment - 1];
  return Interpolate(from, points[segment], along - static_cast<float>(segment));
}

// At least half a swing is kept, which is one push out and back.
PunchTrack::PunchTrack(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter,
                       glm::vec3 punchOffset, float duration, int vibrato, float elasticityShare)
    : get(std::move(getter)),
      set(std::move(setter)),
      punch(punchOffset),
      swings(std::max(0.5f, static_cast<float>(vibrato) * duration)),
      elasticity(std::clamp(elasticityShare, 0.0f, 1.0f)) {}

void PunchTrack::Begin(bool, bool) { centre = get(); }

void PunchTrack::Apply(float eased) { set(centre + OffsetAt(eased)); }

glm::vec3 PunchTrack::OffsetAt(float progress) const {
  const float p = std::clamp(progress, 0.0f, 1.0f);
  float wave = std::sin(2 * std::numbers::pi_v<float> * swings * p);
  if (wave < 0) wave *= elasticity;
  // The factor reaches 0 at the end even when the swings are not whole: 0.75 swings end with the
  // sine at -1, yet with no offset.
  return punch * wave * (1 - p);
}

}  // namespace cf
