/*
 * Holds a mesh's vertex arrays and triangle lists, checks them as they are set, and derives
 * normals and bounds from them. Vertices go in first, since the other setters check their counts
 * or indices against them. Changes to geometry end in a call to Changed, but bounds are refreshed
 * only on loading, on Clear or by an explicit recalculation. The free functions carry a box
 * through a matrix and manage meshes that code creates for itself.
 */
#include "engine/render/mesh.h"

#include <stdexcept>

#include "engine/core/adopt.h"

namespace cf {

void Mesh::Describe(TypeBuilder<Mesh>& type) {
  type.Named("Engine.Mesh")
      .Base<Asset>()
      .Field("vertices", &Mesh::vertices)
      .Field("normals", &Mesh::normals)
      .Field("colors", &Mesh::colors)
      .Field("uv", &Mesh::uv)
      .Field("uv2", &Mesh::uv2)
      .Field("subMeshes", &Mesh::subMeshes);
}

void Mesh::OnLoaded() {
  // Loading fills the lists directly, so each is passed through SetTriangles again for its checks.
  // The argument is a copy, which makes assigning it back to the same slot harmless.
  for (size_t i = 0; i < subMeshes.size(); ++i) SetTriangles(subMeshes[i], i);
  if (normals.empty()) RecalculateNormals();
  RecalculateBounds();
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  colors.clear();
  uv.clear();
  uv2.clear();
  subMeshes.clear();
  bounds = {};
  Changed();
}

void Mesh::SetVertices(std::vector<glm::vec3> positions) {
  vertices = std::move(positions);
  // Arrays whose length still matches are kept, so moving vertices leaves the old normals until
  // they are set or recalculated.
  if (normals.size() != vertices.size()) normals.clear();
  if (colors.size() != vertices.size()) colors.clear();
  if (uv.size() != vertices.size()) uv.clear();
  if (uv2.size() != vertices.size()) uv2.clear();
  Changed();
}

namespace {
template <class V>
void CheckCount(const std::vector<V>& values, size_t count, const char* what) {
  // An empty array is accepted and removes that attribute from the mesh.
  if (!values.empty() && values.size() != count)
    throw std::invalid_argument(std::string("a mesh needs one ") + what + " a vertex");
}
}  // namespace

void Mesh::SetNormals(std::vector<glm::vec3> values) {
  CheckCount(values, vertices.size(), "normal");
  normals = std::move(values);
  Changed();
}

void Mesh::SetColors(std::vector<glm::vec4> values) {
  CheckCount(values, vertices.size(), "colour");
  colors = std::move(values);
  Changed();
}

// Channel 0 is the first set; every other number selects the second.
void Mesh::SetUVs(int channel, std::vector<glm::vec2> values) {
  CheckCount(values, vertices.size(), "texture coordinate");
  (channel == 0 ? uv : uv2) = std::move(values);
  Changed();
}

void Mesh::SetSubMeshCount(size_t count) {
  subMeshes.resize(count);
  Changed();
}

std::span<const uint32_t> Mesh::Triangles(size_t subMesh) const {
  if (subMesh >= subMeshes.size()) return {};
  return subMeshes[subMesh];
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, size_t subMesh) {
  // Both checks run before anything is stored, so a throw leaves the mesh as it was.
  if (indices.size() % 3 != 0)
    throw std::invalid_argument("a mesh's triangles need three indices each");
  for (uint32_t index : indices)
    if (index >= vertices.size())
      throw std::out_of_range("a triangle of the mesh names a vertex it does not have");
  // Slots skipped over become empty sub-meshes: setting number 2 on a mesh with one gives three,
  // with number 1 empty.
  if (subMesh >= subMeshes.size()) subMeshes.resize(subMesh + 1);
  subMeshes[subMesh] = std::move(indices);
  Changed();
}

size_t Mesh::TriangleCount() const {
  size_t count = 0;
  for (const auto& indices : subMeshes) count += indices.size() / 3;
  return count;
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> sums(vertices.size(), glm::vec3(0));
  for (const auto& indices : subMeshes)
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      // For a = (0, 0, 0), b = (0, 0, 1) and c = (1, 0, 0) the cross product is (0, 1, 0), facing
      // up.
      const glm::vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]],
                      c = vertices[indices[i + 2]];
      // Clockwise seen from the front, in a left-handed space: (b - a) x (c - a) faces out.
      const glm::vec3 face = glm::cross(b - a, c - a);
      // The face vector is left unnormalized: its length is twice the triangle's area, so larger
      // triangles weigh more in a shared vertex's normal.
      for (size_t corner = 0; corner < 3; ++corner) sums[indices[i + corner]] += face;
    }
  for (glm::vec3& sum : sums) {
    const float length = glm::length(sum);
    // Unused vertices and those with only degenerate triangles sum to zero; they get an up vector,
    // as dividing would give NaN.
    sum = length > 0 ? sum / length : glm::vec3(0, 1, 0);
  }
  normals = std::move(sums);
  Changed();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Seeded from a vertex, since starting at zero would stretch the box to the origin.
  glm::vec3 min = vertices[0], max = vertices[0];
  for (const glm::vec3& vertex : vertices) {
    min = glm::min(min, vertex);
    max = glm::max(max, vertex);
  }
  bounds = Bounds::FromMinMax(min, max);
}

// Gives the axis-aligned box around the transformed one, for matrices without perspective. Each
// column's absolute value is scaled by the extent along that axis: extents (1, 2, 3) turned 90
// degrees about z become (2, 1, 3). Translation moves only the centre.
Bounds TransformBounds(const Bounds& box, const glm::mat4& matrix) {
  Bounds carried{glm::vec3(matrix * glm::vec4(box.center, 1)), glm::vec3(0)};
  for (int axis = 0; axis < 3; ++axis)
    carried.extents += glm::abs(glm::vec3(matrix[axis])) * box.extents[axis];
  return carried;
}

Ref<Mesh> CreateOwnedMesh(std::string name) {
  Engine& engine = Engine::Current();
  auto made = std::make_unique<Mesh>();
  made->SetName(std::move(name));
  return Adopt(engine, std::move(made));
}

// The reference is emptied in every case, so a second call finds nothing to remove.
void ReleaseOwnedMesh(Ref<Mesh>& mesh) {
  // At the engine's end the object table lets every object go by itself.
  Engine* engine = Engine::TryCurrent();
  if (engine && !engine->IsQuitting() && mesh) engine->Objects().Remove(mesh.Id());
  mesh.Reset();
}

}  // namespace cf
