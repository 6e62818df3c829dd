#include "geometry/smooth_normals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/render/primitives.h"

namespace cf::test {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-5f)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(SmoothNormals, CubeKeepsHardEdgesBelowItsAngleAndRoundsCornersAbove) {
  Engine engine{{.echoLog = false}};
  std::unique_ptr<Mesh> cube = Primitives::Cube(glm::vec3(2));  // every face its own vertices
  SmoothNormals::RecalculateNormals(*cube, 30);
  const std::vector<glm::vec3> faces = cube->Normals();
  for (size_t i = 0; i < cube->VertexCount(); ++i) {
    // Each vertex keeps its face's normal: an axis.
    const glm::vec3 n = glm::abs(faces[i]);
    EXPECT_NEAR(n.x + n.y + n.z, 1, 1e-5f) << "vertex " << i;
    EXPECT_NEAR(glm::length(n), 1, 1e-5f) << "vertex " << i;
  }
  // Above a right angle the three faces at each corner blend: the normal leans out along the
  // corner's diagonal (a face whose two triangles both reach the corner weighs twice).
  SmoothNormals::RecalculateNormals(*cube, 91);
  for (size_t i = 0; i < cube->VertexCount(); ++i) {
    const glm::vec3 n = cube->Normals()[i], corner = glm::sign(cube->Vertices()[i]);
    EXPECT_NEAR(glm::length(n), 1, 1e-5f);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_GE(n[axis] * corner[axis], 0.3f) << "vertex " << i << " axis " << axis;
  }
}

TEST(SmoothNormals, SphereOfSplitFacesGetsNormalsAlongItsRadius) {
  Engine engine{{.echoLog = false}};
  // A low sphere with every triangle's vertices its own.
  const int rings = 8, segments = 12;
  auto at = [](int ring, int segment) {
    const float polar = glm::pi<float>() * static_cast<float>(ring) / rings;
    const float turn = glm::two_pi<float>() * static_cast<float>(segment) / segments;
    return glm::vec3(std::sin(polar) * std::cos(turn), std::cos(polar),
                     std::sin(polar) * std::sin(turn));
  };
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> triangles;
  auto add = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    for (glm::vec3 corner : {a, b, c}) {
      triangles.push_back(static_cast<uint32_t>(vertices.size()));
      vertices.push_back(corner);
    }
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      if (r > 0) add(at(r, s), at(r, s + 1), at(r + 1, s));
      if (r < rings - 1) add(at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
    }
  Mesh sphere;
  sphere.SetVertices(vertices);
  sphere.SetTriangles(triangles);
  SmoothNormals::RecalculateNormals(sphere, 60);
  float worst = 1;
  for (size_t i = 0; i < vertices.size(); ++i)
    worst = std::min(worst, glm::dot(sphere.Normals()[i], glm::normalize(vertices[i])));
  EXPECT_GT(worst, 0.97f) << "smooth normals point along the radius";
  EXPECT_NEAR(glm::length(sphere.Normals()[0]), 1, 1e-5f);
}

TEST(SmoothNormals, PositionsCloserThanTheToleranceAreOneAndUnusedVerticesGetZero) {
  Engine engine{{.echoLog = false}};
  EXPECT_EQ(SmoothNormals::VertexKey({1.000001f, 2, 3}),
            SmoothNormals::VertexKey({1.000004f, 2, 3}));
  EXPECT_NE(SmoothNormals::VertexKey({1, 2, 3}), SmoothNormals::VertexKey({1.00002f, 2, 3}));
  // Two faces at right angles meeting on an edge whose second copy is off by a hair; vertex 6
  // is in no triangle.
  Mesh fold;
  fold.SetVertices({{0, 0, 0},
                    {0, 0, 1},
                    {1, 0, 0},
                    {0.000002f, 0, 0},
                    {0, 0, 1.000003f},
                    {0, 1, 0},
                    {5, 5, 5}});
  fold.SetTriangles({0, 1, 2, 4, 3, 5});
  SmoothNormals::RecalculateNormals(fold, 100);
  // The faces look up (+Y) and along +X.
  ExpectNear(fold.Normals()[0], glm::normalize(glm::vec3(1, 1, 0)), "shared edge");
  ExpectNear(fold.Normals()[3], glm::normalize(glm::vec3(1, 1, 0)), "its near copy");
  ExpectNear(fold.Normals()[2], {0, 1, 0}, "alone at its corner");
  ExpectNear(fold.Normals()[5], {1, 0, 0}, "alone at its corner");
  ExpectNear(fold.Normals()[6], {0, 0, 0}, "in no triangle");
}

}  // namespace
}  // namespace cf::test
