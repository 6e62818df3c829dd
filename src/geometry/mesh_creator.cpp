/*
 * Makes flat or noise-shaped grid meshes and sculpts them in place. CreatePlane lays the vertices
 * out along x, row after row in z, and the texture coordinates rely on that order. Elevate,
 * Terrace and Terrace2 change a copy of the vertices around `hit` and pass it to Rebuild, which
 * refills the mesh. They need the resolution the plane was made with, and `hit` in the mesh's own
 * space, as it is compared with the vertices directly.
 */
#include "geometry/mesh_creator.h"

#include <fmt/format.h>

#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/noise.hpp>
#include <stdexcept>

#include "engine/core/engine.h"

namespace cf {

namespace {

struct GridSize {
  int rx;
  int rz;
  size_t VertexCount() const { return static_cast<size_t>(rx + 1) * static_cast<size_t>(rz + 1); }
};

GridSize SizeOf(glm::vec2 resolution) {
  // The casts drop the fraction: 2.9 becomes 2 cells, while 0.9 becomes 0 and is refused.
  const GridSize size{static_cast<int>(resolution.x), static_cast<int>(resolution.y)};
  if (size.rx < 1 || size.rz < 1)
    throw std::invalid_argument(
        fmt::format("a grid needs at least one cell each way, not a resolution of ({}, {})",
                    resolution.x, resolution.y));
  return size;
}

// Compares vertex counts alone: grids of 2 × 3 and 1 × 5 cells both have 12, so the caller must
// still pass the right resolution.
void CheckGrid(const Mesh& mesh, glm::vec2 resolution, const char* what = "the mesh") {
  const GridSize size = SizeOf(resolution);
  if (mesh.VertexCount() != size.VertexCount())
    throw std::invalid_argument(
        fmt::format("{} has {} vertices, but a grid of {} × {} cells has {}: make it with "
                    "CreatePlane at that resolution",
                    what, mesh.VertexCount(), size.rx, size.rz, size.VertexCount()));
}

// Height is left out, so a brush reaches the same vertices however far they have been raised.
float HorizontalDistance(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

/// How far into the ring between the radii a distance lies: 0 at the inner edge, 1 at the outer.
float RingShare(float distance, float innerRadius, float outRadius) {
  // Callers get here with innerRadius < distance <= outRadius, so the divisor is above 0. Radii 2
  // and 6 with distance 3 give 0.25.
  return glm::clamp((distance - innerRadius) / (outRadius - innerRadius), 0.0f, 1.0f);
}

/// Puts the deformed vertices (and colours) back with the mesh's triangles, grid texture
/// coordinates in both channels and new normals.
void Rebuild(Mesh& mesh, std::vector<glm::vec3> vertices, std::vector<glm::vec4> colors,
             glm::vec2 resolution) {
  // The index lists are copied out first, because Clear empties the mesh they belong to. The
  // texture coordinates are also made before it, so a vertex count that does not fit the grid
  // throws while the mesh is still whole.
  std::vector<std::vector<uint32_t>> triangles(mesh.SubMeshCount());
  for (size_t s = 0; s < triangles.size(); ++s) {
    std::span<const uint32_t> part = mesh.Triangles(s);
    triangles[s].assign(part.begin(), part.end());
  }
  std::vector<glm::vec2> uvs = MeshCreator::UpdateUvs(vertices, resolution);
  mesh.Clear();
  mesh.SetVertices(std::move(vertices));
  for (size_t s = 0; s < triangles.size(); ++s) mesh.SetTriangles(std::move(triangles[s]), s);
  mesh.SetColors(std::move(colors));
  mesh.SetUVs(0, uvs);
  mesh.SetUVs(1, std::move(uvs));
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
}

}  // namespace

PerlinMeshCreatorMethod::PerlinMeshCreatorMethod(float scale, float height, Random& random)
    : scale(scale), height(height) {
  // The square root spreads the points evenly over the unit disc: a value of 0.25 gives radius
  // 0.5, the circle that holds a quarter of the area. Without it they would crowd at the centre.
  const float radius = std::sqrt(random.Value());
  const float turn = random.Range(0.0f, glm::two_pi<float>());
  randomCircle = {radius * std::cos(turn), radius * std::sin(turn)};
}

PerlinMeshCreatorMethod::PerlinMeshCreatorMethod(float scale, float height)
    : PerlinMeshCreatorMethod(scale, height, Engine::Current().Rand()) {}

void PerlinMeshCreatorMethod::Callback(glm::vec3& vertex, int x, int z, int, glm::vec2 resolution) {
  // Equals scale × (randomCircle + x / resolution) on each axis, so the plane spans `scale` units
  // of noise at any resolution, and randomCircle shifts where they start.
  const glm::vec2 at(
      scale * (resolution.x * randomCircle.x + static_cast<float>(x)) / resolution.x,
      scale * (resolution.y * randomCircle.y + static_cast<float>(z)) / resolution.y);
  // Brings the noise into 0 to 1, so that the next line can centre the height on 0: with height 8,
  // a noise of 0.75 gives 6 - 4 = 2.
  const float noise = glm::clamp(0.5f + 0.5f * glm::perlin(at), 0.0f, 1.0f);
  vertex.y = noise * height - height * 0.5f;
}

void MeshCreator::Describe(TypeBuilder<MeshCreator>& type) {
  type.Named("Geometry.MeshCreator").Base<Component>();
}

void MeshCreator::CreatePlane(Mesh& mesh, glm::vec2 resolution, float scale,
                              IMeshCreatorMethod* method) {
  const GridSize size = SizeOf(resolution);
  std::vector<glm::vec3> vertices(size.VertexCount());
  std::vector<uint32_t> triangles(static_cast<size_t>(size.rx) * static_cast<size_t>(size.rz) * 6);
  int k = 0;
  for (int z = 0; z <= size.rz; ++z)
    for (int x = 0; x <= size.rx; ++x, ++k) {
      glm::vec3 vertex(static_cast<float>(x) * scale, 0, static_cast<float>(z) * scale);
      if (method) method->Callback(vertex, x, z, k, resolution);
      vertices[static_cast<size_t>(k)] = vertex;
      // Vertices of the last column and row start no cell. For the others, the next row begins rx
      // + 1 further on: with rx = 2, vertex 0 gives the triangles 0, 3, 4 and 0, 4, 1.
      if (x < size.rx && z < size.rz) {
        const auto at = static_cast<size_t>((x + size.rx * z) * 6);
        const auto v = static_cast<uint32_t>(k), row = static_cast<uint32_t>(size.rx);
        const uint32_t cell[6] = {v, v + row + 1, v + row + 2, v, v + row + 2, v + 1};
        std::copy(std::begin(cell), std::end(cell), triangles.begin() + static_cast<ptrdiff_t>(at));
      }
    }
  std::vector<glm::vec2> uvs = UpdateUvs(vertices, resolution);
  mesh.Clear();
  mesh.SetVertices(std::move(vertices));
  mesh.SetTriangles(std::move(triangles));
  mesh.SetUVs(0, uvs);
  mesh.SetUVs(1, std::move(uvs));
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
}

// The vertices serve for their count alone. Coordinates follow the grid position, so moving
// vertices leaves them unchanged.
std::vector<glm::vec2> MeshCreator::UpdateUvs(std::span<const glm::vec3> vertices,
                                              glm::vec2 resolution) {
  const GridSize size = SizeOf(resolution);
  if (vertices.size() != size.VertexCount())
    throw std::invalid_argument(
        fmt::format("{} vertices are no grid of {} × {} cells", vertices.size(), size.rx, size.rz));
  std::vector<glm::vec2> uvs;
  uvs.reserve(vertices.size());
  for (int z = 0; z <= size.rz; ++z)
    for (int x = 0; x <= size.rx; ++x)
      uvs.emplace_back(static_cast<float>(x) / resolution.x, static_cast<float>(z) / resolution.y);
  return uvs;
}

void MeshCreator::Elevate(Mesh& mesh, glm::vec2 resolution, glm::vec3 hit, float radius,
                          float height) {
  CheckGrid(mesh, resolution);
  std::vector<glm::vec3> vertices = mesh.Vertices();
  // The rise is sin(1), about 0.84 of `height`, at the centre, sin(0.5), about 0.48, halfway, and
  // falls to 0 at the rim. As d is never negative, d < radius also keeps a zero radius out of the
  // division.
  for (glm::vec3& vertex : vertices)
    if (const float d = HorizontalDistance(hit, vertex); d < radius)
      vertex.y += std::sin(1 - glm::clamp(d / radius, 0.0f, 1.0f)) * height;
  Rebuild(mesh, std::move(vertices), mesh.Colors(), resolution);
}

void MeshCreator::Terrace(Mesh& mesh, glm::vec2 resolution, glm::vec3 hit, float innerRadius,
                          float outRadius, float height) {
  CheckGrid(mesh, resolution);
  std::vector<glm::vec3> vertices = mesh.Vertices();
  // Here `height` is an absolute level, not an amount to add. With radii 2 and 6, a vertex at
  // distance 3 goes 75% of the way: from 0 towards 8 it ends at 6.
  for (glm::vec3& vertex : vertices) {
    const float d = HorizontalDistance(hit, vertex);
    if (d <= innerRadius)
      vertex.y = height;
    else if (d <= outRadius)
      vertex.y += (height - vertex.y) * (1 - RingShare(d, innerRadius, outRadius));
  }
  Rebuild(mesh, std::move(vertices), mesh.Colors(), resolution);
}

void MeshCreator::Terrace2(Mesh& mesh, const Mesh& refMesh, glm::vec2 resolution, glm::vec3 hit,
                           float innerRadius, float outRadius, float height) {
  CheckGrid(mesh, resolution);
  CheckGrid(refMesh, resolution, "the reference mesh");
  // Colours are indexed by vertex below, so each vertex must have one.
  if (mesh.Colors().size() != mesh.VertexCount())
    throw std::invalid_argument(
        "terracing onto a reference marks the ground in vertex colours, and the mesh has none: "
        "give it colours first (UpdateHeightColors)");
  std::vector<glm::vec3> vertices = mesh.Vertices();
  std::vector<glm::vec4> colors = mesh.Colors();
  const glm::vec4 red(1, 0, 0, 1);
  for (size_t i = 0; i < vertices.size(); ++i) {
    const float d = HorizontalDistance(hit, vertices[i]);
    // Measured from the reference, not from the mesh's current height, so repeated calls with a
    // separate, unchanged reference do not pile up inside innerRadius.
    const float target = refMesh.Vertices()[i].y + height;
    if (d <= innerRadius) {
      vertices[i].y = target;
      colors[i] = red;
    } else if (d <= outRadius) {
      const float toward = 1 - RingShare(d, innerRadius, outRadius);
      vertices[i].y += (target - vertices[i].y) * toward;
      colors[i] = glm::mix(colors[i], red, toward);
    }
  }
  Rebuild(mesh, std::move(vertices), std::move(colors), resolution);
}

float MeshCreator::GetHeight(const Mesh& mesh, glm::vec3 hit) {
  const std::vector<glm::vec3>& vertices = mesh.Vertices();
  if (vertices.empty()) return 0;
  size_t nearest = 0;
  float best = glm::distance(hit, vertices[0]);
  // Nearest counts all three axes, height included. The first of equal distances wins, and its
  // height is returned without interpolation.
  for (size_t i = 1; i < vertices.size(); ++i)
    if (const float d = glm::distance(hit, vertices[i]); d < best) {
      best = d;
      nearest = i;
    }
  return vertices[nearest].y;
}

}  // namespace cf
