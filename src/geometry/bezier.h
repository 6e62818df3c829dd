#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

#include "engine/scene/bound_event.h"
#include "engine/scene/component.h"

namespace cf {

/// How a spline keeps the two handles of a joint: untouched, on one line, or mirrored.
enum class BezierControlPointMode : int32_t { Free = 0, Aligned = 1, Mirrored = 2 };

/// The curve formulas, and the small vector helpers that the curve components share.
namespace Bezier {

/// The quadratic curve at t, t clamped to [0, 1].
glm::vec3 GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t);
/// Its derivative at t (t not clamped).
glm::vec3 GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t);
/// The cubic curve at t, t clamped to [0, 1].
glm::vec3 GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);
/// Its derivative at t, t clamped to [0, 1].
glm::vec3 GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);

/// `v` of length 1, or zero when it is too short to have a direction (a curve that stands
/// still, a zero-length spline): callers get no NaN from a degenerate curve.
glm::vec3 Normalized(glm::vec3 v);
/// The rotation whose forward axis (+Z) points along `forward`, Y kept as near up as it can be;
/// none when `forward` has no direction.
std::optional<glm::quat> Facing(glm::vec3 forward);

}  // namespace Bezier

/// A curve placed in a scene: positions, velocities and directions along t from 0 to 1, in its
/// object's local space (truncated to two decimals) or in world space.
class BezierBase : public Component {
 public:
  static void Describe(TypeBuilder<BezierBase>& type);

  /// The point at t, moved `widthOffset` sideways in the horizontal plane, square to the curve's
  /// direction there (to the right of travel for a positive offset).
  virtual glm::vec3 GetPoint(float t, bool world = true, float widthOffset = 0) const = 0;
  virtual glm::vec3 GetVelocity(float t, bool world = true) const = 0;
  /// GetVelocity normalised; zero where the curve stands still.
  virtual glm::vec3 GetDirection(float t, bool world = true) const;
};

/// One cubic curve of four local points.
class BezierCurve final : public BezierBase {
 public:
  static void Describe(TypeBuilder<BezierCurve>& type);

  glm::vec3 GetPoint(float t, bool world = true, float widthOffset = 0) const override;
  glm::vec3 GetVelocity(float t, bool world = true) const override;
  /// Points along X: (10, 0, 0), (20, 0, 0), (30, 0, 0), (40, 0, 0).
  void Reset();

  std::vector<glm::vec3> points{{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}};  ///< Four.
};

/// Cubic curves joined end to end: 3 × curves + 1 local control points, joints at 0, 3, 6, ...,
/// each joint with a mode that keeps its two handles in line. The whole spline runs over t from
/// 0 to 1, each curve an equal share of t. Content gives the points and modes:
///
///     {"type": "Geometry.BezierSpline", "points": [[0, 0, 0], [10, 0, 0], [20, 0, 5],
///      [30, 0, 5]], "modes": ["Free", "Free"]}
class BezierSpline final : public BezierBase {
 public:
  static void Describe(TypeBuilder<BezierSpline>& type);

  glm::vec3 GetPoint(float t, bool world = true, float widthOffset = 0) const override;
  /// The derivative of the curve at t, per curve: not scaled by the number of curves.
  glm::vec3 GetVelocity(float t, bool world = true) const override;

  int CurveCount() const { return (static_cast<int>(points.size()) - 1) / 3; }
  int ControlPointCount() const { return static_cast<int>(points.size()); }
  /// Throws std::out_of_range for an index that names no point.
  glm::vec3 GetControlPoint(int index) const;
  /// Moves a point; a joint takes its two handles with it (with `loop`, the first and last
  /// joints are one). The mode of the joint is then enforced and `updatedEvent` raised.
  void SetControlPoint(int index, glm::vec3 point);
  BezierControlPointMode GetControlPointMode(int index) const;
  void SetControlPointMode(int index, BezierControlPointMode mode);

  bool Loop() const { return loop; }
  /// Switched on, it closes the spline: the last joint moves onto the first.
  void SetLoop(bool value);
  bool DisplayDebug() const { return displayDebug; }
  void SetDisplayDebug(bool value) { displayDebug = value; }

  /// Appends a curve of three points laid out along `startDirection`, `spacing` apart.
  void AddCurve();
  /// World length, summed over `resolution` chords; 0 for a resolution below 1.
  float GetLength(int resolution) const;
  /// The length along the spline up to the world sample nearest to `point`, plus the straight
  /// distance from that sample to it.
  float GetLengthFromPoint(glm::vec3 point, int resolution) const;
  /// One curve from the origin along `startDirection`, `spacing` apart, both joints free.
  void Reset();
  /// Mirrors every point: a component whose `axe` component is not 0 is multiplied by minus
  /// that component.
  void Symetry(glm::vec3 axe);

  BoundEvent<> updatedEvent;  ///< Raised after a control point is set.
  std::vector<glm::vec3> points;
  std::vector<BezierControlPointMode> modes;  ///< One a joint: curves + 1.
  bool loop = false;
  bool displayDebug = true;  ///< An editing aid.
  glm::vec3 startDirection{1, 0, 0};
  float spacing = 10;      ///< Metres between the points that AddCurve and Reset lay out.
  int SelectedIndex = -1;  ///< An editing aid.

 private:
  void EnforceMode(int index);
  /// The first point of the curve that t falls in, and t within it.
  std::pair<int, float> Segment(float t) const;
  void CheckIndex(int index) const;
};

/// Two points of a line; a marker for content, with no behaviour.
class Line final : public Component {
 public:
  static void Describe(TypeBuilder<Line>& type);

  glm::vec3 p0{0};
  glm::vec3 p1{0};
};

}  // namespace cf
