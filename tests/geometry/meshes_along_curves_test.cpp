/*
 * Builds ribbons and swept sections along splines and checks their vertex counts, index order,
 * texture coordinates, widths and facing against numbers worked out by hand. The fixture puts a
 * mesh component beside a mesh filter, and most results are read back from that filter. A ribbon
 * is built by a frame step, CreateMesh or SetWidths, while a swept mesh is there once its object
 * is switched on. Splines squeezed into one point guard against NaN.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "curves_test.h"
#include "engine/assets/asset.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_types.h"
#include "engine/scene/transform.h"
#include "geometry/bezier_3d.h"
#include "geometry/bezier_3d_mesh.h"

namespace cf::test {
namespace {

struct MeshAlongCurveTest : CurveTest {
  MeshAlongCurveTest() { render::RegisterTypes(engine.Types()); }

  /// A ribbon on the object of `spline`, with a mesh filter, not yet built.
  Ref<Bezier3D> Ribbon(Ref<BezierSpline> spline, std::vector<float> widths, int resolution = 12) {
    SceneObject& object = spline->Owner();
    object.AddComponent<MeshFilter>();
    Ref<Bezier3D> ribbon = object.AddComponent<Bezier3D>();
    ribbon->widths = std::move(widths);
    ribbon->resolution = resolution;
    return ribbon;
  }
  /// A cross-section across Z with Y up: a slab 2 wide and 1 high, wound as content draws it.
  Ref<Mesh> Section() {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices({{0, 0, -1}, {0, 1, -1}, {0, 1, 1}, {0, 0, 1}});
    // Texture u is the distance walked round three sides, 1 up, 2 across and 1 down, over their
    // sum of 4: 0, 1/4, 3/4 and 1.
    mesh->SetUVs(0, {{0, 0}, {0.25f, 0}, {0.75f, 0}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return engine.Static<Assets>().Add(std::move(mesh));
  }
  /// A swept mesh of `spline` on a new object "Road" under a root "City".
  Ref<Bezier3DMesh> Swept(Ref<BezierSpline> spline, Ref<Mesh> section) {
    Ref<SceneObject> object =
        world.CreateObject("Road", world.CreateObject("City")->TransformRef());
    object->AddComponent<MeshFilter>();
    object->SetActive(false);
    Ref<Bezier3DMesh> swept = object->AddComponent<Bezier3DMesh>();
    swept->curve = spline;
    swept->baseMesh = section;
    object->SetActive(true);
    return swept;
  }
};

/// Every triangle with an area is wound clockwise seen from outside a solid that lies around
/// the segment from `start` to `end`.
void ExpectFacingOutward(const Mesh& mesh, glm::vec3 start, glm::vec3 end) {
  const auto indices = mesh.Triangles();
  const auto& vertices = mesh.Vertices();
  // The cross product of a triangle's edges must point away from the axis point nearest its
  // middle. The segment has to be longer than 0.2 to keep the clamp's bounds in order.
  const glm::vec3 axis = glm::normalize(end - start);
  const float length = glm::distance(start, end);
  int faces = 0;
  for (size_t i = 0; i < indices.size(); i += 3) {
    const glm::vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]],
                    c = vertices[indices[i + 2]];
    const glm::vec3 facing = glm::cross(b - a, c - a);
    if (glm::length(facing) < 1e-6f) continue;
    const glm::vec3 middle = (a + b + c) / 3.0f;
    // Held 0.1 inside the ends so that caps can be judged: measured from `start` itself, the
    // offset of a cap's middle would be square to its facing and the product 0.
    const float along = std::clamp(glm::dot(middle - start, axis), 0.1f, length - 0.1f);
    EXPECT_GT(glm::dot(facing, middle - (start + along * axis)), 0) << "triangle " << i / 3;
    ++faces;
  }
  EXPECT_GT(faces, 0);
}

TEST_F(MeshAlongCurveTest, ARibbonHasItsSectionsCountsAndOrderAndFacesOutward) {
  Ref<Bezier3D> ribbon = Ribbon(Straight(12), {2});
  engine.Step(1.0 / 60);
  const Ref<Mesh> mesh = ribbon->mFilter->GetMesh();
  ASSERT_TRUE(mesh);
  // Resolution 12 gives 14 sections of 4 corners. The 13 gaps between them have 4 sides of 2
  // triangles, 24 indices a gap, and 6 more indices close either end.
  ASSERT_EQ(mesh->VertexCount(), 56u);
  const auto indices = mesh->Triangles();
  ASSERT_EQ(indices.size(), 6u + 13 * 24 + 6);
  const std::vector<uint32_t> start(indices.begin(), indices.begin() + 30);
  EXPECT_EQ(start, (std::vector<uint32_t>{2, 1, 0, 0, 3, 2, 6, 5, 1, 1, 2, 6, 7, 3, 0,
                                          0, 4, 7, 1, 5, 4, 4, 0, 1, 3, 7, 6, 6, 2, 3}));
  const std::vector<uint32_t> end(indices.end() - 6, indices.end());
  EXPECT_EQ(end, (std::vector<uint32_t>{52, 53, 54, 54, 55, 52}));
  EXPECT_EQ(mesh->UVs().size(), 56u);
  // Vertex 52 opens section 13, one past the resolution: its u runs on to 13/12, though its
  // position below is still the curve's end, x = 12.
  EXPECT_EQ(mesh->UVs()[52], glm::vec2(13.0f / 12, 0));

  // Along +X the right is -Z: width 2 reaches 1 and a quarter more of it to each side.
  const auto& v = mesh->Vertices();
  ExpectNear(v[0], {0, 0.025f, -1.5f});  // top right
  ExpectNear(v[1], {0, 0.025f, 1.5f});   // top left
  ExpectNear(v[2], {0, -0.025f, 1.5f});  // bottom left
  ExpectNear(v[3], {0, -0.025f, -1.5f});
  ExpectNear(v[52], {12, 0.025f, -1.5f});
  ExpectFacingOutward(*mesh, {0, 0, 0}, {12, 0, 0});
}

TEST_F(MeshAlongCurveTest, WidthsSpreadAlongTheSectionsOrAreSampledEvenlyWhenTooMany) {
  Ref<Bezier3D> ribbon = Ribbon(Straight(12), {1, 3});
  // Two widths over 12 sections lie 6 sections apart: section 1 has 1 + 2/6 = 1.33333, and from
  // section 6 on the last width holds. Seven widths over a resolution of 3 are sampled: section 1
  // reads index 1 × 6 / 3 = 2, which is 3.
  const struct {
    int resolution;
    std::vector<float> widths;
    std::vector<float> bySection;
  } cases[] = {
      {12, {1, 3}, {1, 1.33333f, 1.66667f, 2, 2.33333f, 2.66667f, 3, 3, 3, 3, 3, 3, 3}},
      {2, {1, 2, 3, 4, 5}, {1, 3, 5}},
      {3, {1, 2, 3, 4, 5, 6, 7}, {1, 3, 5, 7}},
  };
  for (const auto& [resolution, widths, bySection] : cases) {
    SCOPED_TRACE(resolution);
    ribbon->resolution = resolution;
    ribbon->widths = widths;
    for (size_t i = 0; i < bySection.size(); ++i)
      EXPECT_NEAR(ribbon->WidthAt(static_cast<int>(i)), bySection[i], 1e-4f) << "section " << i;
  }
  // Set on the component, the widths rebuild the mesh at once: section 6 is 3 wide.
  int updated = 0;
  ribbon->onWidthUpdated.AddListener(this, [&] { ++updated; });
  ribbon->resolution = 12;
  ribbon->SetWidths({1, 3});
  EXPECT_EQ(updated, 1);
  // Vertex 24 is 6 × 4, the top right corner of section 6; 0.75 is half the width and a quarter
  // more.
  EXPECT_NEAR(ribbon->mFilter->GetMesh()->Vertices()[24].z, -3 * 0.75f, 1e-4f);
  // The point lies 6.2 along 12, an exact share of 0.517; the expected 0.5 is the share of section
  // 6.
  EXPECT_FLOAT_EQ(ribbon->GetCoefFromPoint({6.2f, 5, 0}), 0.5f);
}

TEST_F(MeshAlongCurveTest, ARibbonWithoutWidthsOrResolutionBuildsNothingAndSaysWhy) {
  Ref<Bezier3D> ribbon = Ribbon(Straight(12), {});
  EXPECT_FALSE(ribbon->CreateMesh());
  EXPECT_EQ(engine.Logger().WarningCount(), 1);
  ribbon->widths = {2};
  ribbon->resolution = 0;
  EXPECT_FALSE(ribbon->CreateMesh());
  EXPECT_EQ(engine.Logger().WarningCount(), 2);
  EXPECT_FALSE(ribbon->mFilter->GetMesh());
  // A curve of no length still builds, every point a number.
  Ref<Bezier3D> still = Ribbon(Spline(std::vector<glm::vec3>(4, glm::vec3(1)), "Still"), {2}, 4);
  // Four equal points leave no length to divide by and no direction to normalise, which is where
  // NaN would come from.
  Ref<Mesh> mesh = still->CreateMesh();
  ASSERT_TRUE(mesh);
  for (const glm::vec3& vertex : mesh->Vertices())
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(std::isnan(vertex[k]));
}

TEST_F(MeshAlongCurveTest, ASweptSectionHasItsStepsCountsAndOrderAndFacesOutward) {
  Ref<Bezier3DMesh> road = Swept(Straight(30), Section());
  EXPECT_EQ(road->MeshName(), "City_Road_extruded");
  const SplineSweep sweep = road->Sweep();
  ASSERT_EQ(sweep.matrices.size(), 11u);
  EXPECT_EQ(sweep.coefficients.back(), 1.0f);
  for (size_t i = 1; i < sweep.coefficients.size(); ++i)
    EXPECT_GE(sweep.coefficients[i], sweep.coefficients[i - 1] - 1e-6f) << "step " << i;
  // Coefficient 4 counts its own step as covered: 5 of 10 rather than 4 of 10.
  EXPECT_NEAR(sweep.coefficients[4], 0.5f, 1e-4f) << "the distance after step 4 of 10 is half";

  const Ref<Mesh> mesh = road->meshFilter->GetMesh();
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->Name(), "City_Road_extruded");
  // Four border edges, two vertices each, at 11 steps; then two caps of the four vertices.
  ASSERT_EQ(mesh->VertexCount(), 2u * 4 * 11 + 8);
  const auto indices = mesh->Triangles();
  // Ten gaps with four walls of 6 indices, and two caps of 6, make 252. At 8 vertices a step the
  // last step starts at vertex 80 and the caps at 88.
  ASSERT_EQ(indices.size(), 10u * 6 * 4 + 12);
  EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.begin() + 6),
            (std::vector<uint32_t>{0, 8, 1, 8, 9, 1}));
  EXPECT_EQ(mesh->UVs()[88], glm::vec2(0, 0)) << "cap vertices";
  EXPECT_EQ(mesh->UVs()[80].y, 1.0f) << "the last step";
  // The section stands from y 0 to 1, so the axis is taken at half its height.
  ExpectFacingOutward(*mesh, {0, 0.5f, 0}, {30, 0.5f, 0});

  road->invertFaces = true;
  road->UpdateMesh();
  // Inverting swaps a triangle's first two corners: 0, 8, 1 becomes 8, 0, 1.
  const auto inverted = road->meshFilter->GetMesh()->Triangles();
  EXPECT_EQ(std::vector<uint32_t>(inverted.begin(), inverted.begin() + 3),
            (std::vector<uint32_t>{8, 0, 1}));
}

TEST_F(MeshAlongCurveTest, ASweepOfNoLengthOrNoStepsGivesNoNaN) {
  Ref<Bezier3DMesh> still = Swept(Spline(std::vector<glm::vec3>(4, glm::vec3(2))), Section());
  const SplineSweep sweep = still->Sweep();
  ASSERT_EQ(sweep.matrices.size(), 11u);
  for (size_t i = 0; i < sweep.matrices.size(); ++i) {
    // With no distance to share out the coefficients stay 0, but the last is still 1, as on a
    // curve that has length.
    EXPECT_EQ(sweep.coefficients[i], i + 1 == sweep.matrices.size() ? 1.0f : 0.0f);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_FALSE(std::isnan(sweep.matrices[i][c][r]));
  }
  still->resolution = 0;
  EXPECT_TRUE(still->Sweep().matrices.empty());
  EXPECT_FALSE(still->CreateMesh());
}

}  // namespace
}  // namespace cf::test
