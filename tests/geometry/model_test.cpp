/*
 * Writes model descriptions into a temporary assets folder, loads them as meshes and checks the
 * geometry or the error that comes out. The cases rewrite one and the same file, so the loops
 * unload its path before loading again. One test sets each shape beside a red reference box; the
 * other expects a ContentError that points at the offending value.
 */
#include "geometry/model.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/asset.h"
#include "engine/render/register_types.h"
#include "geometry/register_types.h"
#include "support/temp_dir.h"

namespace cf::test {
namespace {

/// An engine on a temporary assets folder that knows models.
struct ModelTest : ::testing::Test {
  ModelTest() {
    render::RegisterTypes(engine.Types());
    geometry::RegisterTypes(engine.Types());
  }
  Ref<Mesh> LoadModel(const std::string& text) {
    std::filesystem::create_directories(dir / "models");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Load reads it.
    std::ofstream(dir / "models/thing.json") << text;
    return engine.Static<Assets>().Load<Mesh>("models/thing");
  }

  TempDir dir;
  Engine engine{{.assetsFolder = dir.Path(), .echoLog = false}};
};

TEST_F(ModelTest, EachShapeBuildsItsFacesInItsColourFacingOutward) {
  // A box without its bottom has 5 faces of 2 triangles; a prism of 6 sides has 6 × 2 in its walls
  // and 6 - 2 = 4 on top. A pointed cone needs one triangle a side. Cut off, it takes two a side
  // and 8 - 2 = 6 on top, where a crater has 8 instead.
  const struct {
    const char* part;
    size_t triangles;
  } cases[] = {
      {R"({"shape": "Box", "size": [2, 1, 3]})", 10},  // no bottom
      {R"({"shape": "Roof", "size": [2, 1, 3]})", 6},
      {R"({"shape": "Wedge", "size": [2, 1, 3]})", 6},
      {R"({"shape": "Prism", "sides": 6, "size": [2, 1, 2]})", 6 * 2 + 4},
      {R"({"shape": "Cone", "sides": 5, "size": [2, 3, 2]})", 5},
      {R"({"shape": "Cone", "sides": 8, "top": 0.5, "size": [2, 3, 2]})", 8 * 2 + 6},
      {R"({"shape": "Cone", "sides": 8, "top": 0.5, "crater": 1, "size": [2, 3, 2]})", 8 * 3},
  };
  for (const auto& [part, triangles] : cases) {
    SCOPED_TRACE(part);
    engine.Static<Assets>().Unload("models/thing");
    // The part turned a quarter and moved, beside a plain red box: both colours and places hold.
    Ref<Mesh> mesh = LoadModel(std::string(R"({"type": "Geometry.Model", "parts": [)") +
                               R"({"shape": "Box", "size": [1, 1, 1], "at": [10, 0, 0],
                                   "color": "#ff0000"},)" +
                               std::string(part).insert(1, R"("color": "#3366cc", "turn": 90,
                                   "at": [0, 1, 0], )") +
                               "]}");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->TriangleCount(), 10 + triangles);
    const auto indices = mesh->Triangles();
    const auto& vertices = mesh->Vertices();
    for (size_t i = 0; i < indices.size(); i += 3) {
      const glm::vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]],
                      c = vertices[indices[i + 2]];
      const bool red = i < 30;
      // 0x33, 0x66 and 0xcc are 51, 102 and 204 of 255, which gives 0.2, 0.4 and 0.8.
      EXPECT_EQ(mesh->Colors()[indices[i]],
                red ? glm::vec4(1, 0, 0, 1) : glm::vec4(0.2f, 0.4f, 0.8f, 1));
      // Clockwise seen from outside, and the stored normal agrees with the winding.
      const glm::vec3 facing = glm::cross(b - a, c - a);
      const glm::vec3 middle = (a + b + c) / 3.0f;
      // A point within each solid: the red box's middle, and for the part, whose base is at height
      // 1, a spot 0.4 above it, low enough for shapes that narrow upward.
      const glm::vec3 inside = red ? glm::vec3(10, 0.5f, 0) : glm::vec3(0, 1.4f, 0);
      // A crater's walls lean in towards the axis, so they are not asked to face away from the
      // inside point. They are picked out by height, upward facing and distance from the axis, and
      // still have to pass the normal check below.
      const bool crater = !red && middle.y > 3.5f - 1e-3f - 1.0f && facing.y > 0 &&
                          glm::length(glm::vec2(middle.x, middle.z)) < 0.5f;
      if (!crater) {
        EXPECT_GT(glm::dot(facing, middle - inside), 0) << "triangle " << i / 3;
      }
      EXPECT_GT(glm::dot(facing, mesh->Normals()[indices[i]]), 0) << "triangle " << i / 3;
    }
    // The red box is placed at height 0, so a shape centred on its place would reach down to -0.5.
    EXPECT_NEAR(mesh->GetBounds().Min().y, 0, 1e-5f) << "standing on the table";
  }
}

TEST_F(ModelTest, ABadDescriptionNamesItsFileLineAndColumn) {
  // Columns count from 1 and name the value, even where the field's name is at fault: for
  // `radius`, column 30 is where its 1 stands.
  const struct {
    const char* text;
    int line, column;
    const char* says;
  } cases[] = {
      {"{\"type\": \"Geometry.Model\", \"parts\": [\n  {\"shape\": \"Box\", \"color\": "
       "\"#12345g\"}]}",
       2, 29, "#rrggbb"},
      {"{\"type\": \"Geometry.Model\", \"parts\": [\n  {\"shape\": \"Prism\", \"sides\": 2}]}", 2,
       31, "2 sides"},
      {"{\"type\": \"Geometry.Model\", \"parts\": [\n  {\"shape\": \"Box\", \"size\": [1, 0, 1]}]}",
       2, 28, "above 0"},
      {"{\"type\": \"Geometry.Model\", \"parts\": [\n  {\"shape\": \"Sphere\"}]}", 2, 13, "Sphere"},
      {"{\"type\": \"Geometry.Model\", \"parts\": [\n  {\"shape\": \"Box\", \"radius\": 1}]}", 2,
       30, "radius"},
      {"{\"type\": \"Geometry.Model\",\n \"parts\": []}", 2, 11, "needs parts"},
      {"{\"type\": \"Geometry.Model\", \"parts\": [{\"shape\": \"Box\"}],\n \"vertices\": []}", 2,
       14, "no field 'vertices'"},
  };
  for (const auto& [text, line, column, says] : cases) {
    SCOPED_TRACE(text);
    engine.Static<Assets>().Unload("models/thing");
    try {
      LoadModel(text);
      ADD_FAILURE() << "no error";
    } catch (const ContentError& error) {
      EXPECT_NE(error.file.find("models/thing.json"), std::string::npos);
      EXPECT_EQ(error.where.line, line);
      EXPECT_EQ(error.where.column, column);
      EXPECT_NE(error.message.find(says), std::string::npos) << error.message;
    }
  }
}

}  // namespace
}  // namespace cf::test
