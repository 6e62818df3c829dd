/*
 * Runs a grid-shaped terrain tile on the mesh of the object's filter. Generate comes first: it
 * finds or makes the mesh and records the grid resolution that SnapToTerrain later checks against.
 * The operations that change the shape rewrite the mesh in place and end by handing it to the
 * collider, if there is one. Colouring by height is a separate step that touches only vertex
 * colours.
 */
#include "geometry/mesh_terrain.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/scene/scene_object.h"

namespace cf {

void MeshTerrain::Describe(TypeBuilder<MeshTerrain>& type) {
  type.Named("Geometry.MeshTerrain")
      .Base<Component>()
      .Field("meshFilter", &MeshTerrain::meshFilter)
      .Field("meshCollider", &MeshTerrain::meshCollider)
      .Field("resolution", &MeshTerrain::resolution)
      .Field("terrainColorData", &MeshTerrain::terrainColorData)
      .Method("UpdateHeightColors", &MeshTerrain::UpdateHeightColors);
}

void MeshTerrain::OnCreate() { TakeComponents(); }

void MeshTerrain::OnDestroy() { ReleaseOwnedMesh(ownMesh); }

void MeshTerrain::TakeComponents() {
  // The `cf::` is needed because this class has methods named MeshFilter and MeshCollider, which
  // hide the types.
  meshFilter = GetComponent<cf::MeshFilter>();
  meshCollider = GetComponent<cf::MeshCollider>();
}

Ref<Mesh> MeshTerrain::GetMesh() const { return meshFilter ? meshFilter->GetMesh() : nullptr; }

std::string MeshTerrain::MeshName() const {
  return GetTransform().Root()->Owner().Name() + "_" + Owner().Name();
}

// Creates nothing itself; the methods that need an existing mesh go through it and so fail with
// one clear message.
Mesh& MeshTerrain::WorkingMesh() const {
  Ref<Mesh> mesh = GetMesh();
  if (!mesh)
    throw std::logic_error(
        fmt::format("{} has no mesh to work on: call Generate first", LogName()));
  return *mesh;
}

void MeshTerrain::UpdateCollider() {
  // Tested before the mesh is fetched, so a tile without a collider returns quietly.
  if (!meshCollider) return;
  const Mesh& mesh = WorkingMesh();
  meshCollider->SetTriangles(mesh.Vertices(), mesh.Triangles());
}

void MeshTerrain::Generate(glm::vec2 newResolution, float scale,
                           IMeshCreatorMethod* meshCreatorMethod) {
  // Looked up again so that components added after OnCreate are found.
  TakeComponents();
  if (!meshFilter)
    throw std::logic_error(fmt::format("{} needs a MeshFilter on its object", LogName()));
  Ref<Mesh> mesh = meshFilter->GetMesh();
  // A mesh already in the filter is refilled in place and not owned here. Otherwise any mesh made
  // earlier is released before its handle is overwritten.
  if (!mesh) {
    ReleaseOwnedMesh(ownMesh);
    ownMesh = CreateOwnedMesh(Owner().Name());
    mesh = ownMesh;
    meshFilter->SetMesh(mesh);
  }
  MeshCreator::CreatePlane(*mesh, newResolution, scale, meshCreatorMethod);
  // Whole cells are stored, as the vertex count depends on them: 10.7 × 4.2 is kept as 10 × 4, a
  // grid of 11 × 5 = 55 vertices.
  resolution = glm::trunc(newResolution);
  UpdateCollider();
}

// The stored resolution stays as it is, so SnapToTerrain refuses the tile afterwards if the source
// has another number of vertices.
void MeshTerrain::ResetToMesh(const Mesh& sourceMesh) {
  Mesh& mesh = WorkingMesh();
  // Clearing the mesh would otherwise wipe the source before it is copied.
  if (&mesh == &sourceMesh) return;
  mesh.Clear();
  mesh.SetVertices(sourceMesh.Vertices());
  for (size_t s = 0; s < sourceMesh.SubMeshCount(); ++s)
    mesh.SetTriangles({sourceMesh.Triangles(s).begin(), sourceMesh.Triangles(s).end()}, s);
  mesh.SetUVs(0, sourceMesh.UVs(0));
  mesh.SetUVs(1, sourceMesh.UVs(1));
  mesh.SetColors(sourceMesh.Colors());
  mesh.SetNormals(sourceMesh.Normals());
  mesh.RecalculateBounds();
  UpdateCollider();
}

void MeshTerrain::SnapToTerrain(const MeshTerrain& other, SNAP_DIRECTION snapDirection) {
  Mesh& mesh = WorkingMesh();
  const Mesh& neighbour = other.WorkingMesh();
  const auto rx = static_cast<size_t>(resolution.x), rz = static_cast<size_t>(resolution.y);
  const size_t expected = (rx + 1) * (rz + 1);
  // Also catches a tile never generated, whose resolution is still 0. Both tests come before any
  // change.
  if (rx < 1 || rz < 1 || mesh.VertexCount() != expected)
    throw std::invalid_argument(fmt::format(
        "{} is no grid of its resolution ({} × {}): Generate it first", LogName(), rx, rz));
  if (neighbour.VertexCount() != expected)
    throw std::invalid_argument(fmt::format(
        "{} has {} vertices, and {} needs a neighbour of its own {} × {} cells ({} vertices)",
        other.LogName(), neighbour.VertexCount(), LogName(), rx, rz, expected));

  std::vector<glm::vec3> vertices = mesh.Vertices();
  // Rows are rx + 1 vertices long. In a 10 × 4 grid, vertices 0 to 10 take the heights of the
  // neighbour's vertices 44 to 54; x and z stay.
  if (snapDirection == SNAP_DIRECTION::BOTTOM)
    for (size_t x = 0; x <= rx; ++x) vertices[x].y = neighbour.Vertices()[x + rz * (rx + 1)].y;

  std::vector<glm::vec2> uvs = MeshCreator::UpdateUvs(vertices, resolution);
  // Triangles and colours are copied out because Clear would drop them.
  std::vector<uint32_t> triangles(mesh.Triangles().begin(), mesh.Triangles().end());
  std::vector<glm::vec4> colors = mesh.Colors();
  mesh.Clear();
  mesh.SetVertices(std::move(vertices));
  mesh.SetTriangles(std::move(triangles));
  // Both channels get the same coordinates, so the list is moved only at its second use.
  mesh.SetUVs(0, uvs);
  mesh.SetUVs(1, std::move(uvs));
  mesh.SetColors(std::move(colors));
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  UpdateCollider();
}

// The methods that change heights don't call this, so colours follow a new shape only when it is
// run again. Heights are taken in the mesh's own space, without the object's transform.
void MeshTerrain::UpdateHeightColors() {
  if (!terrainColorData) return;
  Mesh& mesh = WorkingMesh();
  std::vector<glm::vec4> colors;
  colors.reserve(mesh.VertexCount());
  for (const glm::vec3& vertex : mesh.Vertices())
    colors.push_back(terrainColorData->GetColor(vertex.y));
  mesh.SetColors(std::move(colors));
}

}  // namespace cf
