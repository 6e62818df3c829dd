/*
 * Evaluates Bezier curves and edits chains of them. In a spline, points 0, 3, 6 and so on are
 * joints that neighbouring cubics share, the points between are their handles, and modes has one
 * entry per joint. Segment turns a t over the whole spline into a curve and a local t for GetPoint
 * and GetVelocity, and the length methods sum distances between such points. Moving a point goes
 * through SetControlPoint, which carries a joint's handles along, then EnforceMode, which lines up
 * the opposite handle.
 */
#include "geometry/bezier.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/math.h"
#include "engine/scene/transform.h"
#include "framework/math_utils.h"

namespace cf {

namespace {

/// Cut to two decimals toward zero. The curve formulas land a hair short of exact values (four
/// equal points give 1.9999999 for 2), which a plain cut would turn into a whole hundredth
/// lost; so a value within a few float steps of the next hundredth counts as on it.
glm::vec3 Truncated(glm::vec3 local) {
  for (int k = 0; k < 3; ++k) {
    // The step has a floor of 4e-7 so that values below 1 are helped too: 0.0099999 becomes
    // 0.0100003 and keeps its hundredth.
    const float nudge = std::max(std::abs(local[k]), 1.0f) * 4e-7f;
    local[k] += local[k] < 0 ? -nudge : nudge;
  }
  return MathUtils::Round(local, 2);
}

/// The horizontal shift square to `direction`, `widthOffset` long.
glm::vec3 Sideways(glm::vec3 direction, float widthOffset) {
  // A vertical direction gives a zero cross product, so there is no shift rather than a NaN.
  return Bezier::Normalized(glm::cross(kUp, direction)) * widthOffset;
}

}  // namespace

// Formulas -------------------------------------------------------------------------------------

glm::vec3 Bezier::GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1 - t;
  return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

glm::vec3 Bezier::GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t) {
  return 2 * (1 - t) * (p1 - p0) + 2 * t * (p2 - p1);
}

glm::vec3 Bezier::GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

glm::vec3 Bezier::GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3,
                                     float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1 - t;
  // At t = 0 this is 3 * (p1 - p0), so a handle lying on its end point gives no velocity there,
  // and hence no direction.
  return 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
}

glm::vec3 Bezier::Normalized(glm::vec3 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0);
}

std::optional<glm::quat> Bezier::Facing(glm::vec3 forward) {
  forward = Normalized(forward);
  if (forward == glm::vec3(0)) return std::nullopt;
  // Straight up or down there is no horizon to keep: turn about Z's plane instead.
  const glm::vec3 up = std::abs(forward.y) > 0.9999f ? glm::vec3(0, 0, 1) : kUp;
  return glm::quatLookAtLH(forward, up);
}

// BezierBase -----------------------------------------------------------------------------------

void BezierBase::Describe(TypeBuilder<BezierBase>& type) {
  type.Named("Geometry.BezierBase").Base<Component>();
}

glm::vec3 BezierBase::GetDirection(float t, bool world) const {
  return Bezier::Normalized(GetVelocity(t, world));
}

// BezierCurve ----------------------------------------------------------------------------------

void BezierCurve::Describe(TypeBuilder<BezierCurve>& type) {
  type.Named("Geometry.BezierCurve")
      .Base<BezierBase>()
      .Field("points", &BezierCurve::points)
      .Method("Reset", &BezierCurve::Reset);
}

namespace {
/// The curve's four points; a list cut short repeats its last point (or the origin).
std::array<glm::vec3, 4> FourPoints(const std::vector<glm::vec3>& points) {
  std::array<glm::vec3, 4> four{};
  for (size_t i = 0; i < 4; ++i)
    four[i] = i < points.size() ? points[i] : points.empty() ? glm::vec3(0) : points.back();
  return four;
}
}  // namespace

glm::vec3 BezierCurve::GetPoint(float t, bool world, float widthOffset) const {
  const auto [p0, p1, p2, p3] = FourPoints(points);
  glm::vec3 p = Bezier::GetPoint(p0, p1, p2, p3, t);
  // Shifted in local space, so the transform's scale also acts on the width.
  if (widthOffset != 0) p += Sideways(GetDirection(t, false), widthOffset);
  return world ? GetTransform().TransformPoint(p) : Truncated(p);
}

glm::vec3 BezierCurve::GetVelocity(float t, bool world) const {
  const auto [p0, p1, p2, p3] = FourPoints(points);
  const glm::vec3 v = Bezier::GetFirstDerivative(p0, p1, p2, p3, t);
  if (!world) return Truncated(v);
  const Transform& transform = GetTransform();
  // Subtracting the position cancels the translation, leaving rotation and scale, which is what a
  // velocity needs.
  return transform.TransformPoint(v) - transform.Position();
}

void BezierCurve::Reset() { points = {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}}; }

// BezierSpline ---------------------------------------------------------------------------------

void BezierSpline::Describe(TypeBuilder<BezierSpline>& type) {
  type.Named("Geometry.BezierSpline")
      .Base<BezierBase>()
      .Field("updatedEvent", &BezierSpline::updatedEvent)
      .Field("points", &BezierSpline::points)
      .Field("modes", &BezierSpline::modes)
      .Field("loop", &BezierSpline::loop)
      .Field("displayDebug", &BezierSpline::displayDebug)
      .Field("startDirection", &BezierSpline::startDirection)
      .Field("spacing", &BezierSpline::spacing)
      .Field("SelectedIndex", &BezierSpline::SelectedIndex)
      .Method("CurveCount", &BezierSpline::CurveCount)
      .Method("ControlPointCount", &BezierSpline::ControlPointCount)
      .Method("AddCurve", &BezierSpline::AddCurve)
      .Method("Reset", &BezierSpline::Reset)
      .Method("Symetry", &BezierSpline::Symetry)
      .Method("GetLength", &BezierSpline::GetLength);
}

// Gives the index of the curve's first point, not the curve's number. With 7 points (2 curves), t
// = 0.75 scales to 1.5 and gives {3, 0.5}; t = 1 gives {3, 1}, the end of the last curve instead
// of the start of one past it. Callers check first that there is a curve.
std::pair<int, float> BezierSpline::Segment(float t) const {
  if (t >= 1) return {static_cast<int>(points.size()) - 4, 1.0f};
  t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(CurveCount());
  const int curve = std::min(static_cast<int>(t), CurveCount() - 1);
  return {curve * 3, t - static_cast<float>(curve)};
}

glm::vec3 BezierSpline::GetPoint(float t, bool world, float widthOffset) const {
  glm::vec3 p = points.empty() ? glm::vec3(0) : points.front();
  if (CurveCount() > 0) {
    const auto [i, local] = Segment(t);
    p = Bezier::GetPoint(points[i], points[i + 1], points[i + 2], points[i + 3], local);
    if (widthOffset != 0) p += Sideways(GetDirection(t, false), widthOffset);
  }
  p = Truncated(p);
  return world ? GetTransform().TransformPoint(p) : p;
}

glm::vec3 BezierSpline::GetVelocity(float t, bool world) const {
  glm::vec3 v(0);
  if (CurveCount() > 0) {
    const auto [i, local] = Segment(t);
    v = Bezier::GetFirstDerivative(points[i], points[i + 1], points[i + 2], points[i + 3], local);
  }
  if (!world) return Truncated(v);
  const Transform& transform = GetTransform();
  return transform.TransformPoint(v) - transform.Position();
}

void BezierSpline::CheckIndex(int index) const {
  if (index < 0 || index >= ControlPointCount())
    throw std::out_of_range(
        fmt::format("control point {} of a spline of {} points", index, ControlPointCount()));
}

glm::vec3 BezierSpline::GetControlPoint(int index) const {
  CheckIndex(index);
  return points[static_cast<size_t>(index)];
}

void BezierSpline::SetControlPoint(int index, glm::vec3 point) {
  CheckIndex(index);
  const int last = ControlPointCount() - 1;
  auto at = [&](int i) -> glm::vec3& { return points[static_cast<size_t>(i)]; };
  if (index % 3 == 0) {
    // Taken before the point is written; the handles move by it, so the tangents at the joint keep
    // their shape.
    const glm::vec3 delta = point - at(index);
    // In a loop the first and last points are one joint. With 7 points, moving point 0 also moves
    // handles 1 and 5 and puts point 6 at the same place.
    if (loop && last >= 3 && index == 0) {
      at(1) += delta;
      at(last - 1) += delta;
      at(last) = point;
    } else if (loop && last >= 3 && index == last) {
      at(0) = point;
      at(1) += delta;
      at(last - 1) += delta;
    } else {
      if (index > 0) at(index - 1) += delta;
      if (index + 1 <= last) at(index + 1) += delta;
    }
  }
  at(index) = point;
  EnforceMode(index);
  // Raised last, once the opposite handle has been lined up, so listeners read the final points.
  updatedEvent.Invoke();
}

BezierControlPointMode BezierSpline::GetControlPointMode(int index) const {
  CheckIndex(index);
  // Groups a joint with its handles: 0 and 1 give mode 0; 2, 3 and 4 give 1; 5, 6 and 7 give 2.
  const size_t m = static_cast<size_t>((index + 1) / 3);
  return m < modes.size() ? modes[m] : BezierControlPointMode::Free;
}

void BezierSpline::SetControlPointMode(int index, BezierControlPointMode mode) {
  CheckIndex(index);
  const size_t m = static_cast<size_t>((index + 1) / 3);
  if (m >= modes.size()) modes.resize(m + 1, BezierControlPointMode::Free);
  modes[m] = mode;
  if (loop) {
    if (m == 0) modes.back() = mode;
    if (m == modes.size() - 1) modes.front() = mode;
  }
  EnforceMode(index);
}

void BezierSpline::EnforceMode(int index) {
  const int m = (index + 1) / 3;
  const int joints = static_cast<int>(modes.size());
  const int count = ControlPointCount();
  if (m >= joints || count < 4) return;
  const BezierControlPointMode mode = modes[static_cast<size_t>(m)];
  // An end of an open spline has a single handle, so there is no opposite one to line up.
  if (mode == BezierControlPointMode::Free || (!loop && (m == 0 || m == joints - 1))) return;

  const int middle = m * 3;
  int fixed = 0, enforced = 0;
  // The handle on the index's side stays and the other is enforced; for the joint itself the
  // earlier handle stays. Past either end the neighbour wraps round the shared joint: with 7
  // points, joint 6 has 5 as fixed and 1 as enforced.
  if (index <= middle) {
    fixed = middle - 1 < 0 ? count - 2 : middle - 1;
    enforced = middle + 1 >= count ? 1 : middle + 1;
  } else {
    fixed = middle + 1 >= count ? 1 : middle + 1;
    enforced = middle - 1 < 0 ? count - 2 : middle - 1;
  }
  const glm::vec3 middlePoint = points[static_cast<size_t>(middle)];
  glm::vec3 tangent = middlePoint - points[static_cast<size_t>(fixed)];
  // With the middle at 0 on a line, the fixed handle at -3 and the enforced one 5 away, Aligned
  // puts the latter at 5, keeping its distance, while the plain mirror puts it at 3.
  if (mode == BezierControlPointMode::Aligned)
    tangent = Bezier::Normalized(tangent) *
              glm::distance(middlePoint, points[static_cast<size_t>(enforced)]);
  points[static_cast<size_t>(enforced)] = middlePoint + tangent;
}

void BezierSpline::SetLoop(bool value) {
  loop = value;
  if (!value || points.empty() || modes.empty()) return;
  modes.back() = modes.front();
  // A move by nothing, made for its effects: with four or more points it sets the last point on
  // the first, then it applies the mode and raises updatedEvent. The loop flag must be set before,
  // since SetControlPoint branches on it.
  SetControlPoint(0, points[0]);
}

void BezierSpline::AddCurve() {
  const glm::vec3 step = startDirection * spacing;
  const glm::vec3 q = points.empty() ? glm::vec3(0) : points.back();
  if (points.empty()) points.push_back(q);
  // The old end serves as the new curve's first point, so just three are added: 4 points become 7.
  points.insert(points.end(), {q + step, q + 2.0f * step, q + 3.0f * step});
  if (modes.empty()) modes.push_back(BezierControlPointMode::Free);
  modes.push_back(modes.back());
  // The joint where the new curve begins: of 7 points, index 3. The old handle 2 stays and the new
  // handle 4 lines up with it where the mode asks for that.
  EnforceMode(ControlPointCount() - 4);
  if (loop) {
    points.back() = points.front();
    modes.back() = modes.front();
    EnforceMode(0);
  }
}

// Sums straight chords, so it falls a little short on bends; a higher resolution comes closer.
// Below 1 it gives 0.
float BezierSpline::GetLength(int resolution) const {
  float length = 0;
  if (resolution < 1) return length;
  const float steps = static_cast<float>(resolution);
  glm::vec3 previous = GetPoint(0, true);
  for (int i = 1; i <= resolution; ++i) {
    const glm::vec3 next = GetPoint(static_cast<float>(i) / steps, true);
    length += glm::distance(previous, next);
    previous = next;
  }
  return length;
}

float BezierSpline::GetLengthFromPoint(glm::vec3 point, int resolution) const {
  glm::vec3 nearest(0);
  float lengthAtNearest = 0;
  if (resolution >= 1) {
    const float steps = static_cast<float>(resolution);
    float best = std::numeric_limits<float>::max(), length = 0;
    glm::vec3 previous = GetPoint(0, true);
    for (int i = 0; i <= resolution; ++i) {
      const glm::vec3 sample = GetPoint(static_cast<float>(i) / steps, true);
      length += glm::distance(previous, sample);
      previous = sample;
      if (const float distance = glm::distance(sample, point); distance < best) {
        best = distance;
        lengthAtNearest = length;
        nearest = sample;
      }
    }
  }
  // On a straight, evenly spaced spline from 0 to 30 along x with 3 steps, a point 5 beside 20
  // gives 20 + 5 = 25. With a resolution below 1 this is the distance to the origin.
  return lengthAtNearest + glm::distance(nearest, point);
}

void BezierSpline::Reset() {
  const glm::vec3 step = startDirection * spacing;
  points = {glm::vec3(0), step, 2.0f * step, 3.0f * step};
  modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
}

void BezierSpline::Symetry(glm::vec3 axe) {
  // A component of 1 mirrors that coordinate and 0 leaves it; 2 mirrors and doubles, so 3 becomes
  // -6.
  for (glm::vec3& point : points)
    for (int k = 0; k < 3; ++k)
      if (axe[k] != 0) point[k] = -axe[k] * point[k];
}

// Line -----------------------------------------------------------------------------------------

void Line::Describe(TypeBuilder<Line>& type) {
  type.Named("Geometry.Line").Base<Component>().Field("p0", &Line::p0).Field("p1", &Line::p1);
}

}  // namespace cf
