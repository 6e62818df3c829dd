#pragma once

// An engine that knows the curve components, and small builders for splines and the objects
// that use them.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "geometry/bezier.h"
#include "geometry/register_types.h"

namespace cf::test {

struct CurveTest : ::testing::Test {
  CurveTest() { geometry::RegisterTypes(engine.Types()); }

  /// A component on a new object that is switched on only after `setUp` filled its fields, so
  /// that its creation reads them.
  template <class T, class SetUp>
  Ref<T> Make(const std::string& name, SetUp setUp) {
    Ref<SceneObject> object = world.CreateObject(name);
    object->SetActive(false);
    Ref<T> component = object->AddComponent<T>();
    setUp(*component);
    object->SetActive(true);
    return component;
  }
  /// A spline through `points` (3 × curves + 1), every joint free.
  Ref<BezierSpline> Spline(std::vector<glm::vec3> points, const std::string& name = "Spline") {
    return Make<BezierSpline>(name, [&](BezierSpline& spline) {
      spline.modes.assign(points.size() / 3 + 1, BezierControlPointMode::Free);
      spline.points = std::move(points);
    });
  }
  /// One straight curve along X from the origin, `length` metres long, evenly parameterised.
  Ref<BezierSpline> Straight(float length) {
    return Spline({{0, 0, 0}, {length / 3, 0, 0}, {2 * length / 3, 0, 0}, {length, 0, 0}});
  }
  void StepSeconds(float seconds, double frame = 1.0 / 60) {
    for (int i = 0, frames = static_cast<int>(seconds / frame + 0.5); i < frames; ++i)
      engine.Step(frame);
  }

  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
};

/// Expects two vectors to agree within `tolerance` on every axis.
inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], tolerance) << "axis " << k;
}

}  // namespace cf::test
