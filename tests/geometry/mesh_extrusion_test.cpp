#include "geometry/mesh_extrusion.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "geometry/smooth_normals.h"
#include "support/gpu_scene.h"
#include "support/pictures.h"

namespace cf::test {
namespace {

/// A unit square in the XY plane: 4 vertices, 2 triangles sharing the diagonal 0–2.
std::unique_ptr<Mesh> Square() {
  auto square = std::make_unique<Mesh>();
  square->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  square->SetUVs(0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  square->SetTriangles({0, 1, 2, 0, 2, 3});
  return square;
}

/// Placements one metre apart along Z.
std::vector<glm::mat4> Steps(int count) {
  std::vector<glm::mat4> steps;
  for (int i = 0; i < count; ++i)
    steps.push_back(glm::translate(glm::mat4(1), glm::vec3(0, 0, static_cast<float>(i))));
  return steps;
}

std::vector<std::array<int32_t, 4>> Flatten(const std::vector<MeshExtrusion::Edge>& edges) {
  std::vector<std::array<int32_t, 4>> flat;
  for (const auto& edge : edges)
    flat.push_back(
        {edge.vertexIndex[0], edge.vertexIndex[1], edge.faceIndex[0], edge.faceIndex[1]});
  return flat;
}

TEST(MeshExtrusion, EdgesComeForwardFirstThenBackwardAndBordersAreThoseOfOneFace) {
  const auto square = Square();
  // Triangle 0 walks 2→0 (back), 0→1, 1→2; triangle 1 walks 3→0 (back), 0→2, 2→3. Walking
  // back, triangle 0 finds the diagonal that triangle 1 walked forward; nothing walked 0→3.
  const std::vector<std::array<int32_t, 4>> all = {
      {0, 1, 0, 0}, {1, 2, 0, 0}, {0, 2, 1, 0}, {2, 3, 1, 1}, {3, 0, 1, 1}};
  EXPECT_EQ(Flatten(MeshExtrusion::BuildEdges(4, square->Triangles())), all);
  const std::vector<std::array<int32_t, 4>> border = {
      {0, 1, 0, 0}, {1, 2, 0, 0}, {2, 3, 1, 1}, {3, 0, 1, 1}};
  EXPECT_EQ(Flatten(*MeshExtrusion::BuildManifoldEdges(square.get())), border);
  EXPECT_FALSE(MeshExtrusion::BuildManifoldEdges(nullptr));
}

TEST(MeshExtrusion, SquareThroughThreePlacementsHasWallsThenBothCaps) {
  Engine engine{{.echoLog = false}};
  const auto square = Square();
  const std::vector<float> coefficients = {0, 0.5f, 2};
  for (bool invert : {false, true}) {
    Mesh extruded;
    MeshExtrusion::ExtrudeMesh(*square, extruded, Steps(3), coefficients, invert, "pipe", 60);
    SCOPED_TRACE(invert ? "inverted" : "as made");
    EXPECT_EQ(extruded.Name(), "pipe");
    ASSERT_EQ(extruded.VertexCount(), 24u + 8u);
    ASSERT_EQ(extruded.Triangles().size(), 48u + 12u);
    // Wall vertices: placement by placement, edge by edge, both ends of each edge; the first
    // edge (0, 1) at placement 1 lies one metre along Z and carries its coefficient.
    EXPECT_EQ(extruded.Vertices()[8], glm::vec3(0, 0, 1));
    EXPECT_EQ(extruded.Vertices()[9], glm::vec3(0, 1, 1));
    EXPECT_EQ(extruded.UVs()[9], glm::vec2(0, 0.5f));
    EXPECT_EQ(extruded.UVs()[17], glm::vec2(0, 2));
    // Caps: the square at the first placement, then at the last, with texture coordinate 0.
    EXPECT_EQ(extruded.Vertices()[24 + 2], glm::vec3(1, 1, 0));
    EXPECT_EQ(extruded.Vertices()[28 + 2], glm::vec3(1, 1, 2));
    EXPECT_EQ(extruded.UVs()[28 + 2], glm::vec2(0));

    const std::span<const uint32_t> t = extruded.Triangles();
    auto triangle = [&](size_t i) {
      std::array<uint32_t, 3> corners{t[i * 3], t[i * 3 + 1], t[i * 3 + 2]};
      if (invert) std::swap(corners[0], corners[1]);
      return corners;
    };
    // The second edge's wall from placement 0 to 1, the first cap's triangle (0, 1, 2) as
    // (1, 2, 0), and the last cap's as (0, 2, 1).
    EXPECT_EQ(triangle(2), (std::array<uint32_t, 3>{2, 10, 3}));
    EXPECT_EQ(triangle(3), (std::array<uint32_t, 3>{10, 11, 3}));
    EXPECT_EQ(triangle(16), (std::array<uint32_t, 3>{25, 26, 24}));
    EXPECT_EQ(triangle(18), (std::array<uint32_t, 3>{28, 30, 29}));
    EXPECT_EQ(extruded.Normals().size(), extruded.VertexCount());
  }
}

TEST(MeshExtrusion, RefusesBadInputAndLeavesTheMeshAsItWas) {
  const auto square = Square();
  const auto kept = Square();
  Mesh& extruded = *kept;
  extruded.SetName("kept");
  const std::vector<float> two = {0, 1};
  const MeshExtrusion::Edge outside{{0, 9}, {0, 0}};
  EXPECT_THROW(MeshExtrusion::ExtrudeMesh(*square, extruded, Steps(3), two, false, "x", 60),
               std::invalid_argument);
  EXPECT_THROW(MeshExtrusion::ExtrudeMesh(*square, extruded, {}, two, false, "x", 60),
               std::invalid_argument);
  EXPECT_THROW(
      MeshExtrusion::ExtrudeMesh(*square, extruded, Steps(2), two, {&outside, 1}, false, "x", 60),
      std::out_of_range);
  EXPECT_EQ(extruded.Name(), "kept");
  EXPECT_EQ(extruded.VertexCount(), 4u);
  EXPECT_EQ(extruded.Triangles().size(), 6u);
}

}  // namespace
}  // namespace cf::test

namespace cf::test {
namespace {

/// The square pipe from the first cap (red) to the last (green), its walls blue, as a camera at
/// its near end sees it.
struct ExtrudedPictureTest : GpuScene {
  Color32 NearCapPixel(bool invertFaces, const char* picture) {
    const auto square = Square();
    auto pipe = std::make_unique<Mesh>();
    const std::vector<float> coefficients = {0, 1, 2};
    MeshExtrusion::ExtrudeMesh(*square, *pipe, Steps(3), coefficients, invertFaces, "pipe", 30);
    std::vector<glm::vec4> colors(pipe->VertexCount(), glm::vec4(0, 0, 1, 1));
    for (size_t i = 24; i < 28; ++i) colors[i] = {1, 0, 0, 1};
    for (size_t i = 28; i < 32; ++i) colors[i] = {0, 1, 0, 1};
    pipe->SetColors(colors);
    Ref<RenderTexture> target = MakeTarget(48, 48);
    Ref<Camera> camera = MakeCamera({-3, 3.5f, -4}, {0.5f, 0.5f, 1}, 2.5f, target);
    Ref<MeshRenderer> drawn = Place(Keep(std::move(pipe)), MakeMaterial("unlit"), {0, 0, 0});
    DrawFrame();
    auto pixels = ReadBack(target);
    SavePicture(*pixels, picture);
    const Color32 nearCap = PixelOf(*pixels, *camera, {0.5f, 0.5f, 0});
    world.DestroyNow(camera->Owner());
    world.DestroyNow(drawn->Owner());
    return nearCap;
  }
};

TEST_F(ExtrudedPictureTest, FacesPointOutwardUnlessInverted) {
  EXPECT_EQ(NearCapPixel(false, "extruded"), Color32(255, 0, 0, 255)) << "the near cap";
  // Turned inside out, the near faces are culled: the pipe's inside shows through.
  EXPECT_NE(NearCapPixel(true, "extruded_inverted"), Color32(255, 0, 0, 255));
}

}  // namespace
}  // namespace cf::test
