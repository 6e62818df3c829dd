#include "geometry/smooth_normals.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

namespace cf::SmoothNormals {

namespace {

int64_t Quantise(float component) {
  // The default rounding mode takes halves to the even neighbour.
  return std::llrint(static_cast<double>(component * static_cast<float>(Tolerance)));
}

/// A face's unit normal; zero for a face without area, so that it adds nothing to a sum.
glm::vec3 FaceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 cross = glm::cross(b - a, c - a);
  const float length = glm::length(cross);
  return length > 0 ? cross / length : glm::vec3(0);
}

/// Numbers each distinct key in the order first met. Open addressing, kept at most half full.
class KeyTable {
 public:
  uint32_t GroupOf(const VertexKey& key) {
    if (keys.size() * 2 >= slots.size()) Grow();
    size_t slot = Find(key);
    if (slots[slot] == kEmpty) {
      slots[slot] = static_cast<uint32_t>(keys.size());
      keys.push_back(key);
    }
    return slots[slot];
  }
  size_t Count() const { return keys.size(); }

 private:
  static constexpr uint32_t kEmpty = ~0u;

  size_t Find(const VertexKey& key) const {
    const size_t mask = slots.size() - 1;
    size_t slot = key.Hash() & mask;
    while (slots[slot] != kEmpty && !(keys[slots[slot]] == key)) slot = (slot + 1) & mask;
    return slot;
  }
  void Grow() {
    slots.assign(std::max<size_t>(1024, slots.size() * 2), kEmpty);
    for (uint32_t group = 0; group < keys.size(); ++group) slots[Find(keys[group])] = group;
  }

  std::vector<uint32_t> slots;
  std::vector<VertexKey> keys;
};

}  // namespace

VertexKey::VertexKey(glm::vec3 position)
    : _x(Quantise(position.x)), _y(Quantise(position.y)), _z(Quantise(position.z)) {}

size_t VertexKey::Hash() const {
  uint64_t h = FNV32Init;
  h = (h ^ static_cast<uint64_t>(_x)) * FNV32Prime;
  h = (h ^ static_cast<uint64_t>(_y)) * FNV32Prime;
  h = (h ^ static_cast<uint64_t>(_z)) * FNV32Prime;
  return static_cast<uint32_t>(h) ^ static_cast<uint32_t>(h >> 32);
}

void RecalculateNormals(Mesh& mesh, float angle) {
  const float cosine = std::cos(angle * 0.017453292f);
  const std::vector<glm::vec3>& vertices = mesh.Vertices();
  // Calls visit(entry) for every use of a vertex by a triangle, in order of sub-mesh, triangle
  // and corner.
  auto forEachEntry = [&](auto&& visit) {
    for (size_t s = 0; s < mesh.SubMeshCount(); ++s) {
      std::span<const uint32_t> indices = mesh.Triangles(s);
      for (size_t t = 0; t * 3 + 2 < indices.size(); ++t)
        for (size_t c = 0; c < 3; ++c)
          visit(VertexEntry{static_cast<int32_t>(s), static_cast<int32_t>(t),
                            static_cast<int32_t>(indices[t * 3 + c])});
    }
  };

  // The triangles' normals, numbered over all sub-meshes.
  std::vector<glm::vec3> faceNormals;
  std::vector<uint32_t> firstFace(mesh.SubMeshCount());
  for (size_t s = 0; s < mesh.SubMeshCount(); ++s) {
    std::span<const uint32_t> indices = mesh.Triangles(s);
    firstFace[s] = static_cast<uint32_t>(faceNormals.size());
    for (size_t t = 0; t * 3 + 2 < indices.size(); ++t)
      faceNormals.push_back(FaceNormal(vertices[indices[t * 3]], vertices[indices[t * 3 + 1]],
                                       vertices[indices[t * 3 + 2]]));
  }
  auto facing = [&](const VertexEntry& entry) {
    return faceNormals[firstFace[static_cast<size_t>(entry.MeshIndex)] +
                       static_cast<uint32_t>(entry.TriangleIndex)];
  };

  // Entries grouped by the key of their position, each group in order of the entries: one
  // pass through an open-addressed table of keys, then a counting sort that lays each group's
  // entries side by side. Groups are numbered as met, so both passes move through memory much
  // as the mesh does.
  KeyTable table;
  std::vector<uint32_t> groupOf;
  groupOf.reserve(faceNormals.size() * 3);
  forEachEntry([&](const VertexEntry& entry) {
    groupOf.push_back(table.GroupOf(VertexKey(vertices[static_cast<size_t>(entry.VertexIndex)])));
  });
  std::vector<uint32_t> groupStart(table.Count() + 1, 0);
  for (uint32_t group : groupOf) ++groupStart[group + 1];
  for (size_t g = 0; g < table.Count(); ++g) groupStart[g + 1] += groupStart[g];
  std::vector<VertexEntry> grouped(groupOf.size());
  {
    std::vector<uint32_t> next(groupStart.begin(), groupStart.end() - 1);
    size_t e = 0;
    forEachEntry([&](const VertexEntry& entry) { grouped[next[groupOf[e++]]++] = entry; });
  }

  std::vector<glm::vec3> result(vertices.size(), glm::vec3(0));
  for (size_t g = 0; g < table.Count(); ++g) {
    const std::span<const VertexEntry> group(grouped.data() + groupStart[g],
                                             groupStart[g + 1] - groupStart[g]);
    for (const VertexEntry& own : group) {
      const glm::vec3 ownFacing = facing(own);
      glm::vec3 sum(0);
      for (const VertexEntry& other : group) {
        const glm::vec3 otherFacing = facing(other);
        if (other.VertexIndex == own.VertexIndex || glm::dot(ownFacing, otherFacing) >= cosine)
          sum += otherFacing;
      }
      const float length = glm::length(sum);
      result[static_cast<size_t>(own.VertexIndex)] = length > 0 ? sum / length : glm::vec3(0);
    }
  }
  mesh.SetNormals(std::move(result));
}

}  // namespace cf::SmoothNormals
