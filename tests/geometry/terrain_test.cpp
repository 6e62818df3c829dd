/*
 * Checks the making and shaping of ground meshes, the colouring of heights, and the terrain
 * component that ties a mesh to its collider. The MeshCreator tests call its functions directly on
 * small grids whose vertex numbers and distances can be worked out by hand. The MeshTerrain tests
 * need a world, so their fixture registers the component types before it creates any tile. Refused
 * calls are checked for the exception and for leaving the mesh as it was.
 */
#include <gtest/gtest.h>

#include "engine/physics/register_types.h"
#include "engine/render/register_types.h"
#include "engine/scene/world.h"
#include "geometry/mesh_creator.h"
#include "geometry/mesh_terrain.h"
#include "geometry/register_types.h"

namespace cf::test {
namespace {

// Groups the flat index list in threes. Testing i + 2 against the size skips an incomplete last
// group and, unlike subtracting from an unsigned size, also holds for an empty list.
std::vector<std::array<uint32_t, 3>> TrianglesOf(const Mesh& mesh) {
  std::vector<std::array<uint32_t, 3>> all;
  const std::span<const uint32_t> t = mesh.Triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) all.push_back({t[i], t[i + 1], t[i + 2]});
  return all;
}

/// A flat grid of 4 × 4 cells of 1 m, so vertex (x, z) is number x + 5z at (x, 0, z).
std::unique_ptr<Mesh> Grid(float height = 0) {
  auto mesh = std::make_unique<Mesh>();
  MeshCreator::CreatePlane(*mesh, {4, 4}, 1, nullptr);
  std::vector<glm::vec3> raised = mesh->Vertices();
  for (glm::vec3& vertex : raised) vertex.y = height;
  mesh->SetVertices(raised);
  return mesh;
}

TEST(MeshCreator, PlaneIsMadeRowByRowWithTwoTrianglesACell) {
  Engine engine{{.echoLog = false}};
  Mesh plane;
  // The size 2.7 by 1 becomes 2 by 1 cells, so there are 3 by 2 vertices, 5 m apart.
  MeshCreator::CreatePlane(plane, {2.7f, 1}, 5, nullptr);  // the resolution is truncated
  const std::vector<glm::vec3> vertices = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0},
                                           {0, 0, 5}, {5, 0, 5}, {10, 0, 5}};
  EXPECT_EQ(plane.Vertices(), vertices);
  // In the first triangle the edges from vertex 0 are (0, 0, 5) and (5, 0, 5); their cross product
  // is (0, 25, 0), which points up. Swapping two indices would turn the face over.
  const std::vector<std::array<uint32_t, 3>> triangles = {
      {0, 3, 4}, {0, 4, 1}, {1, 4, 5}, {1, 5, 2}};
  EXPECT_EQ(TrianglesOf(plane), triangles);
  // Vertex 4 is in column 1 of row 1. Its u is divided by the size as given, 2.7, and not by the
  // truncated 2.
  EXPECT_EQ(plane.UVs(0)[4], glm::vec2(1 / 2.7f, 1));
  EXPECT_EQ(plane.UVs(1), plane.UVs(0));
  // Clockwise seen from above: the faces look up.
  for (glm::vec3 normal : plane.Normals()) EXPECT_GT(normal.y, 0.99f);
}

TEST(MeshCreator, DeformationsShapeTheGroundAroundTheHit) {
  Engine engine{{.echoLog = false}};
  const glm::vec3 hit(0, 50, 0);  // heights of the hit play no part
  auto terracedMesh = Grid(1);
  Mesh& terraced = *terracedMesh;
  // The weight falls from 1 at the inner radius 2 to 0 at the outer radius 4. Vertex 3 is 3 m
  // away, so it gets (4 - 3) / (4 - 2) = 0.5; vertex 24 at (4, 4) is about 5.7 m away and gets
  // none.
  MeshCreator::Terrace(terraced, {4, 4}, hit, 2, 4, 3);
  EXPECT_FLOAT_EQ(terraced.Vertices()[0].y, 3) << "inside the inner radius";
  EXPECT_FLOAT_EQ(terraced.Vertices()[3].y, 2) << "at 3 m, half way out: 1 + (3 - 1) / 2";
  EXPECT_FLOAT_EQ(terraced.Vertices()[24].y, 1) << "beyond the outer radius";

  auto raisedMesh = Grid();
  Mesh& raised = *raisedMesh;
  // The rise is 10 times the sine of (2 - distance) / 2, so distances of 0, 1 and 2 m give sin(1),
  // sin(0.5) and 0.
  MeshCreator::Elevate(raised, {4, 4}, hit, 2, 10);
  EXPECT_FLOAT_EQ(raised.Vertices()[0].y, 10 * std::sin(1.0f));
  EXPECT_FLOAT_EQ(raised.Vertices()[1].y, 10 * std::sin(0.5f));
  EXPECT_FLOAT_EQ(raised.Vertices()[2].y, 0);

  // Onto a reference 5 m up, marked red where levelled and half red half way out.
  auto ontoMesh = Grid(1);
  Mesh& onto = *ontoMesh;
  onto.SetColors(std::vector<glm::vec4>(25, glm::vec4(0, 0, 1, 1)));
  // The target is the reference height plus the given one, 5 + 3 = 8. Half way out a vertex goes
  // from 1 to 4.5, and its colour is mixed from blue to red by the same weight.
  MeshCreator::Terrace2(onto, *Grid(5), {4, 4}, hit, 2, 4, 3);
  EXPECT_FLOAT_EQ(onto.Vertices()[0].y, 8);
  EXPECT_FLOAT_EQ(onto.Vertices()[3].y, 1 + (8 - 1) * 0.5f);
  EXPECT_EQ(onto.Colors()[0], glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(onto.Colors()[3], glm::vec4(0.5f, 0, 0.5f, 1));
  EXPECT_EQ(onto.Colors()[24], glm::vec4(0, 0, 1, 1));
  // Shaping leaves the triangles alone: 16 cells of 2 triangles with 3 indices each.
  EXPECT_EQ(onto.Triangles().size(), 96u);

  EXPECT_FLOAT_EQ(MeshCreator::GetHeight(onto, {0.4f, 8, 0.4f}), 8);
  // A mesh without vertices reads as height 0 instead of failing.
  EXPECT_FLOAT_EQ(MeshCreator::GetHeight(Mesh(), hit), 0);
}

TEST(MeshCreator, RefusesMeshesOfAnotherSizeOrWithoutColoursAndKeepsThem) {
  Engine engine{{.echoLog = false}};
  const glm::vec3 hit(0);
  auto grid = Grid(1);
  Mesh& mesh = *grid;
  Mesh small;
  MeshCreator::CreatePlane(small, {2, 2}, 1, nullptr);
  // A size of 3 by 4 cells calls for 4 x 5 = 20 vertices, but the grid has 25.
  EXPECT_THROW(MeshCreator::Terrace(mesh, {3, 4}, hit, 2, 4, 3), std::invalid_argument);
  EXPECT_THROW(MeshCreator::Elevate(small, {4, 4}, hit, 2, 3), std::invalid_argument);
  EXPECT_THROW(MeshCreator::Terrace2(mesh, *Grid(5), {4, 4}, hit, 2, 4, 3), std::invalid_argument)
      << "no colours";
  // With colours now present, the smaller reference mesh is the only reason left to refuse.
  mesh.SetColors(std::vector<glm::vec4>(25, glm::vec4(1)));
  EXPECT_THROW(MeshCreator::Terrace2(mesh, small, {4, 4}, hit, 2, 4, 3), std::invalid_argument);
  // The refusals must come before the first vertex is changed, so every height is still 1.
  for (const glm::vec3& vertex : mesh.Vertices()) EXPECT_EQ(vertex.y, 1);
  EXPECT_EQ(small.VertexCount(), 9u);
}

TEST(TerrainColorData, BandsGiveTheirColoursAndGapsBlendBetweenNeighbours) {
  const glm::vec4 green(0, 1, 0, 1), white(1);
  TerrainColorData data;
  // The two bands leave a gap from 10 to 20. Height 15 is half way through it and gives the mean
  // of green and white. Height 10 still belongs to the lower band, and heights outside all bands
  // take the nearest band's colour.
  data.terrainColors = {{green, 0, 10}, {white, 20, 30}};
  const struct {
    float height;
    glm::vec4 color;
  } cases[] = {{5, green},  {25, white}, {15, glm::vec4(0.5f, 1, 0.5f, 1)},
               {-5, green}, {40, white}, {10, glm::vec4(green)}};
  for (auto [height, color] : cases) EXPECT_EQ(data.GetColor(height), color) << height;
  // Without any bands the colour is white.
  EXPECT_EQ(TerrainColorData().GetColor(3), white);
}

struct MeshTerrainTest : ::testing::Test {
  // The members are built before this body runs, so the engine is ready to take the types. They
  // must be registered before Tile adds components of them.
  MeshTerrainTest() {
    RegisterPhysicsTypes(engine.Types());
    render::RegisterTypes(engine.Types());
    geometry::RegisterTypes(engine.Types());
  }
  Ref<MeshTerrain> Tile(const char* name) {
    Ref<SceneObject> object = world.CreateObject(name);
    object->AddComponent<MeshFilter>();
    object->AddComponent<MeshCollider>();
    return object->AddComponent<MeshTerrain>();
  }

  // The engine is declared before the world because the reference is obtained from it.
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
};

TEST_F(MeshTerrainTest, GeneratedTilesRememberTheirResolutionAndStitchToTheirNeighbour) {
  Ref<MeshTerrain> south = Tile("South"), north = Tile("North");
  PerlinMeshCreatorMethod hills(3, 8);
  south->Generate({4, 3}, 2, &hills);
  north->Generate({4, 3}, 2, nullptr);
  EXPECT_EQ(north->Resolution(), glm::vec2(4, 3));
  EXPECT_EQ(south->GetMesh()->Name(), "South");
  EXPECT_EQ(south->MeshName(), "South_South");
  // Each of the 4 x 3 cells has two triangles, which makes 72 collider indices.
  EXPECT_EQ(south->MeshCollider()->Indices().size(), 4u * 3u * 6u);

  // The bottom row of the north tile, vertices 0 to 4, takes the heights of the south tile's last
  // row. That row is z = 3 with 5 vertices to a row, hence x + 15 below. The collider must follow
  // the mesh.
  north->SnapToTerrain(*south, MeshTerrain::SNAP_DIRECTION::BOTTOM);
  const std::vector<glm::vec3>& stitched = north->GetMesh()->Vertices();
  for (size_t x = 0; x <= 4; ++x)
    EXPECT_EQ(stitched[x].y, south->GetMesh()->Vertices()[x + 3 * 5].y) << "column " << x;
  EXPECT_EQ(stitched[5].y, 0) << "the second row keeps its height";
  EXPECT_EQ(north->MeshCollider()->Vertices()[0].y, stitched[0].y);

  // Another size is refused; so is a tile with no mesh.
  Ref<MeshTerrain> small = Tile("Small");
  small->Generate({2, 2}, 1, nullptr);
  EXPECT_THROW(north->SnapToTerrain(*small, MeshTerrain::SNAP_DIRECTION::BOTTOM),
               std::invalid_argument);
  EXPECT_THROW(small->SnapToTerrain(*Tile("Empty"), MeshTerrain::SNAP_DIRECTION::BOTTOM),
               std::logic_error);
  EXPECT_EQ(north->GetMesh()->Vertices()[0].y, stitched[0].y);
}

TEST_F(MeshTerrainTest, HeightColoursFollowTheDataAndResetCopiesAMesh) {
  Ref<MeshTerrain> tile = Tile("Tile");
  tile->Generate({2, 2}, 1, nullptr);
  tile->UpdateHeightColors();
  EXPECT_TRUE(tile->GetMesh()->Colors().empty()) << "no colour data, no colours";
  Ref<TerrainColorData> data = engine.Static<Assets>().Create<TerrainColorData>();
  data->terrainColors = {{glm::vec4(0, 0, 1, 1), -1, 1}};
  tile->terrainColorData = data;
  tile->UpdateHeightColors();
  // The tile has 3 x 3 = 9 vertices at height 0, inside the band from -1 to 1.
  EXPECT_EQ(tile->GetMesh()->Colors(), std::vector<glm::vec4>(9, glm::vec4(0, 0, 1, 1)));

  auto source = Grid(2);
  // The source is larger than the tile, so mesh and collider both have to go from 9 to 25
  // vertices.
  tile->ResetToMesh(*source);
  EXPECT_EQ(tile->GetMesh()->Vertices(), source->Vertices());
  EXPECT_EQ(tile->MeshCollider()->Vertices().size(), 25u);
}

}  // namespace
}  // namespace cf::test
