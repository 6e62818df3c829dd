/*
 * Sweeps the outline of a flat mesh through a row of placement matrices into a closed or tube-like
 * solid. The border comes from BuildEdges, which pairs the two opposite walks that neighbouring
 * triangles make along a shared edge, and BuildManifoldEdges, which keeps the edges left unpaired.
 * ExtrudeMesh then lays out wall vertices placement by placement, followed by two copies of the
 * source as caps. All input is tested and all lists are built before the target mesh is cleared.
 */
#include "geometry/mesh_extrusion.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "geometry/smooth_normals.h"

namespace cf::MeshExtrusion {

namespace {

/// The triangles of every sub-mesh, one after another.
std::vector<uint32_t> AllTriangles(const Mesh& mesh) {
  // Indices are joined without an offset because the sub-meshes share one vertex list.
  std::vector<uint32_t> all;
  for (size_t s = 0; s < mesh.SubMeshCount(); ++s) {
    std::span<const uint32_t> part = mesh.Triangles(s);
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// The fourth coordinate of 1 lets the matrix's translation act on the point.
glm::vec3 Place(const glm::mat4& matrix, glm::vec3 point) {
  return glm::vec3(matrix * glm::vec4(point, 1));
}

// Runs before anything is written, so a throw leaves the target mesh untouched. Extra distance
// coefficients are accepted; only too few are refused.
void CheckExtrusion(const Mesh& srcMesh, std::span<const glm::mat4> extrusion,
                    std::span<const float> distCoefs, std::span<const Edge> edges) {
  if (extrusion.empty())
    throw std::invalid_argument("an extrusion needs at least one placement matrix");
  if (distCoefs.size() < extrusion.size())
    throw std::invalid_argument(
        fmt::format("an extrusion through {} placements needs as many distance coefficients, "
                    "not {}",
                    extrusion.size(), distCoefs.size()));
  // Counted as a signed 64-bit number so that a negative index compares as negative instead of
  // wrapping to a huge one.
  const auto vertexCount = static_cast<int64_t>(srcMesh.VertexCount());
  for (size_t e = 0; e < edges.size(); ++e)
    for (int32_t vertex : edges[e].vertexIndex)
      if (vertex < 0 || vertex >= vertexCount)
        throw std::out_of_range(
            fmt::format("edge {} names vertex {}, but the source mesh has {} vertices", e, vertex,
                        vertexCount));
}

}  // namespace

// Works in two passes. For triangles 0,1,2 and 0,2,3 the first pass stores 0-1, 1-2, 0-2 and 2-3.
// The second pairs the walk 2 to 0 with 0-2 and appends 3-0, which has no partner. Of the five
// edges, only 0-2 then names two different faces.
std::vector<Edge> BuildEdges(int vertexCount, std::span<const uint32_t> triangleArray) {
  const size_t triangleCount = triangleArray.size() / 3;
  // Each vertex's chain of the edges that start at it, walked forward (to a higher index).
  const size_t vertices = static_cast<size_t>(std::max(vertexCount, 0));
  // The indices address the chain arrays below, so each must be in range before the first pass.
  for (uint32_t index : triangleArray)
    if (index >= vertices)
      throw std::out_of_range(
          fmt::format("a triangle names vertex {} of {} vertices", index, vertices));
  // The chains are linked lists held in arrays, with -1 as the end. `lastEdge` lets a new edge be
  // appended without walking its chain.
  std::vector<int32_t> firstEdge(vertices, -1), lastEdge(vertices, -1);
  std::vector<int32_t> nextEdge(triangleArray.size(), -1);
  std::vector<Edge> edges;
  edges.reserve(triangleArray.size());

  for (size_t a = 0; a < triangleCount; ++a) {
    // Starting from the third corner makes the first step the closing side of the triangle, so
    // three steps cover all its sides.
    uint32_t i1 = triangleArray[a * 3 + 2];
    for (size_t b = 0; b < 3; ++b) {
      const uint32_t i2 = triangleArray[a * 3 + b];
      // A side whose two ends are the same vertex fails this test and the one in the second pass,
      // so it yields no edge.
      if (i1 < i2) {
        const auto index = static_cast<int32_t>(edges.size());
        const auto face = static_cast<int32_t>(a);
        edges.push_back({{static_cast<int32_t>(i1), static_cast<int32_t>(i2)}, {face, face}});
        if (firstEdge[i1] == -1)
          firstEdge[i1] = index;
        else
          nextEdge[static_cast<size_t>(lastEdge[i1])] = index;
        lastEdge[i1] = index;
      }
      i1 = i2;
    }
  }

  // Needs the finished chains of the first pass, since the partner of a backward walk may lie in a
  // later triangle.
  for (size_t a = 0; a < triangleCount; ++a) {
    uint32_t i1 = triangleArray[a * 3 + 2];
    for (size_t b = 0; b < 3; ++b) {
      const uint32_t i2 = triangleArray[a * 3 + b];
      if (i1 > i2) {
        const auto face = static_cast<int32_t>(a);
        bool found = false;
        for (int32_t e = firstEdge[i2]; e != -1; e = nextEdge[static_cast<size_t>(e)]) {
          Edge& edge = edges[static_cast<size_t>(e)];
          // An edge with two different faces is already paired. A further triangle on it finds no
          // match and gets an entry of its own.
          if (edge.vertexIndex[1] == static_cast<int32_t>(i1) &&
              edge.faceIndex[0] == edge.faceIndex[1]) {
            edge.faceIndex[1] = face;
            found = true;
            break;
          }
        }
        // The vertices are stored in the order walked, high to low, so the wall built on this edge
        // keeps the winding of its triangle. The entry is not chained, so later walks can't pair
        // with it.
        if (!found)
          edges.push_back({{static_cast<int32_t>(i1), static_cast<int32_t>(i2)}, {face, face}});
      }
      i1 = i2;
    }
  }
  return edges;
}

// No mesh gives an empty optional, while a mesh without a border gives an empty list.
std::optional<std::vector<Edge>> BuildManifoldEdges(const Mesh* mesh) {
  if (!mesh) return std::nullopt;
  std::vector<Edge> border;
  for (const Edge& edge : BuildEdges(static_cast<int>(mesh->VertexCount()), AllTriangles(*mesh)))
    if (edge.faceIndex[0] == edge.faceIndex[1]) border.push_back(edge);
  return border;
}

void ExtrudeMesh(const Mesh& srcMesh, Mesh& extrudedMesh, std::span<const glm::mat4> extrusion,
                 std::span<const float> distCoefs, std::span<const Edge> edges, bool invertFaces,
                 std::string meshName, float smoothAngle) {
  CheckExtrusion(srcMesh, extrusion, distCoefs, edges);
  const std::vector<glm::vec3>& source = srcMesh.Vertices();
  const std::vector<glm::vec2>& sourceUVs = srcMesh.UVs(0);
  const std::vector<uint32_t> sourceTriangles = AllTriangles(srcMesh);
  // At least one step is certain after the check; with none, `steps - 1` below would wrap round.
  const size_t edgeCount = edges.size(), steps = extrusion.size();
  const size_t vertexCount = source.size(), sideVertices = 2 * edgeCount * steps;

  // Caps have vertices of their own, apart from the walls. With 4 edges, 2 placements and 4 source
  // vertices there are 16 wall vertices and 8 cap vertices, 24 in all.
  std::vector<glm::vec3> vertices(sideVertices + 2 * vertexCount);
  std::vector<glm::vec2> uvs(vertices.size(), glm::vec2(0));
  std::vector<uint32_t> triangles;
  triangles.reserve((steps - 1) * 6 * edgeCount + 2 * sourceTriangles.size());

  for (size_t i = 0; i < steps; ++i)
    for (size_t e = 0; e < edgeCount; ++e)
      for (size_t end = 0; end < 2; ++end) {
        const auto from = static_cast<size_t>(edges[e].vertexIndex[end]);
        // With 4 edges, end 1 of edge 2 at placement 1 lands at 8 + 4 + 1 = 13. The wall triangles
        // below rely on this layout.
        const size_t at = 2 * edgeCount * i + 2 * e + end;
        vertices[at] = Place(extrusion[i], source[from]);
        // A source without texture coordinates for this vertex gives u = 0.
        uvs[at] = {from < sourceUVs.size() ? sourceUVs[from].x : 0.0f, distCoefs[i]};
      }
  const size_t firstCap = sideVertices, lastCap = sideVertices + vertexCount;
  for (size_t v = 0; v < vertexCount; ++v) {
    vertices[firstCap + v] = Place(extrusion.front(), source[v]);
    vertices[lastCap + v] = Place(extrusion.back(), source[v]);
  }

  // A single placement has no next one, so it makes no walls, only two caps in the same place.
  for (size_t i = 0; i + 1 < steps; ++i) {
    const auto b = static_cast<uint32_t>(2 * edgeCount * i);
    const auto n = static_cast<uint32_t>(2 * edgeCount * (i + 1));
    for (size_t edge = 0; edge < edgeCount; ++edge) {
      const auto e = static_cast<uint32_t>(2 * edge);
      // With 4 edges, edge 1 of the first step has b = 0, n = 8 and e = 2, giving the triangles
      // 2,10,3 and 10,11,3.
      triangles.insert(triangles.end(), {b + e, n + e, b + e + 1, n + e, n + e + 1, b + e + 1});
    }
  }
  // Rotating the three indices keeps the source's winding: 0,1,2 becomes 1,2,0.
  for (size_t t = 0; t + 2 < sourceTriangles.size(); t += 3) {
    const auto offset = static_cast<uint32_t>(firstCap);
    triangles.insert(triangles.end(),
                     {sourceTriangles[t + 1] + offset, sourceTriangles[t + 2] + offset,
                      sourceTriangles[t] + offset});
  }
  // Here the winding is reversed, 0,1,2 becoming 0,2,1, so that the two caps face opposite ways.
  for (size_t t = 0; t + 2 < sourceTriangles.size(); t += 3) {
    const auto offset = static_cast<uint32_t>(lastCap);
    triangles.insert(triangles.end(), {sourceTriangles[t] + offset, sourceTriangles[t + 2] + offset,
                                       sourceTriangles[t + 1] + offset});
  }
  if (invertFaces)
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) std::swap(triangles[t], triangles[t + 1]);

  // `source` and `sourceUVs` refer into the source mesh, so nothing may read them from here on if
  // both arguments are the same mesh.
  extrudedMesh.Clear();
  extrudedMesh.SetName(std::move(meshName));
  extrudedMesh.SetVertices(std::move(vertices));
  extrudedMesh.SetUVs(0, std::move(uvs));
  extrudedMesh.SetTriangles(std::move(triangles));
  SmoothNormals::RecalculateNormals(extrudedMesh, smoothAngle);
  extrudedMesh.RecalculateBounds();
}

void ExtrudeMesh(const Mesh& srcMesh, Mesh& extrudedMesh, std::span<const glm::mat4> extrusion,
                 std::span<const float> distCoefs, bool invertFaces, std::string meshName,
                 float smoothAngle) {
  // The pointer is never null here, so the optional holds a list.
  const std::vector<Edge> edges = *BuildManifoldEdges(&srcMesh);
  ExtrudeMesh(srcMesh, extrudedMesh, extrusion, distCoefs, edges, invertFaces, std::move(meshName),
              smoothAngle);
}

}  // namespace cf::MeshExtrusion
