#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"
#include "geometry/bezier.h"

// Components that fill a spline with copies of templates. A template is any object of the same
// scene file, usually the active child of an inactive holder so that the original itself takes
// no part in the game:
//
//     {"name": "Templates", "active": false, "children": [
//       {"template": "templates/props/tree_round", "name": "Tree"}]},
//     {"name": "Trees", "components": [{"type": "Geometry.SplineDecorator",
//       "spline": "Road", "frequency": 4, "items": ["Templates/Tree"]}]}
//
// The copies become children of the component's object, keeping their world placement.

namespace cf {

/// Places copies of its items evenly along a spline when created: `frequency` rounds, each going
/// through the items in order, from t = 0 to 1 (to just short of 1 on a closed spline).
class SplineDecorator final : public Component {
 public:
  static void Describe(TypeBuilder<SplineDecorator>& type);

  Ref<BezierSpline> spline;
  int32_t frequency = 0;  ///< Rounds over the items; below 1 places nothing.
  bool lookForward = false;
  std::vector<Ref<Transform>> items;

 private:
  void OnCreate() override;
};

/// Fills its object with copies of its templates at `resolution` + 1 steps from `minRange` to
/// `maxRange` along a curve, each moved by `offset`: the templates in turn, one a step, facing
/// along the curve with `lookForward`.
class BezierTemplateRepeator final : public Component {
 public:
  static constexpr float REFRESH_TIME = 0.1f;

  static void Describe(TypeBuilder<BezierTemplateRepeator>& type);

  /// Replaces the copies made before; nothing without a curve or a template.
  void Generate();
  /// Destroys every direct child of the object, at the end of the frame.
  void ClearPreviousAssets();
  /// There is no scene editor: always false.
  bool InEditor() const { return false; }

  Ref<BezierSpline> curve;
  std::vector<Ref<Transform>> templates;
  int32_t resolution = 10;  ///< Steps after the first; 0 makes one copy at `minRange`.
  glm::vec3 offset{0};      ///< Metres, in world space.
  bool lookForward = false;
  float minRange = 0;
  float maxRange = 1;
  bool generateAtStartup = false;
  float time = 0;  ///< Unused.

 private:
  void OnCreate() override;
};

/// Fills its object with copies of templates drawn at random, at `resolution` + 1 steps from
/// `minRange` to `maxRange` along a curve, each moved by a random offset between `minOffset` and
/// `maxOffset`; an axis switched off (`x`, `y`, `z`) takes 0 instead of the curve's coordinate.
class BezierRandomTemplatePopulator final : public Component {
 public:
  static void Describe(TypeBuilder<BezierRandomTemplatePopulator>& type);

  /// Replaces the copies made before. The offsets are drawn even when there is no template, so
  /// that the random sequence does not depend on the templates.
  void Generate();
  /// Destroys every direct child of the object, at the end of the frame.
  void ClearPreviousAssets();

  Ref<BezierSpline> curve;
  std::vector<Ref<Transform>> templates;
  float resolution = 10;  ///< Steps after the first; 0 makes one copy at `minRange`.
  float minRange = 0;
  float maxRange = 1;
  glm::vec3 minOffset{0};
  glm::vec3 maxOffset{0};
  bool x = true;
  bool y = true;
  bool z = true;
};

}  // namespace cf
