#include "engine/render/primitives.h"

namespace cf::Primitives {

namespace {

/// Adds a square face: `center`, and half-size vectors `right` and `up` as seen from its front.
void AddFace(std::vector<glm::vec3>& vertices, std::vector<glm::vec2>& uvs,
             std::vector<uint32_t>& triangles, glm::vec3 center, glm::vec3 right, glm::vec3 up) {
  const auto first = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {center - right - up, center - right + up, center + right + up,
                                   center + right - up});
  uvs.insert(uvs.end(), {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)});
  // Lower left, upper left, upper right: clockwise seen from the front.
  triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

std::unique_ptr<Mesh> Finish(std::vector<glm::vec3> vertices, std::vector<glm::vec2> uvs,
                             std::vector<uint32_t> triangles, const char* name) {
  auto mesh = std::make_unique<Mesh>();
  mesh->SetName(name);
  const size_t count = vertices.size();
  mesh->SetVertices(std::move(vertices));
  mesh->SetUVs(0, std::move(uvs));
  mesh->SetColors(std::vector<glm::vec4>(count, glm::vec4(1)));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

std::unique_ptr<Mesh> Cube(glm::vec3 size) {
  const glm::vec3 h = size * 0.5f;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> triangles;
  // Each face seen from outside: its right and up directions.
  AddFace(vertices, uvs, triangles, {0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0});   // front (-Z)
  AddFace(vertices, uvs, triangles, {0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0});   // back (+Z)
  AddFace(vertices, uvs, triangles, {h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0});    // right (+X)
  AddFace(vertices, uvs, triangles, {-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});  // left (-X)
  AddFace(vertices, uvs, triangles, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z});    // top (+Y)
  AddFace(vertices, uvs, triangles, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z});  // bottom (-Y)
  return Finish(std::move(vertices), std::move(uvs), std::move(triangles), "Cube");
}

std::unique_ptr<Mesh> Plane(glm::vec2 size) {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> triangles;
  AddFace(vertices, uvs, triangles, glm::vec3(0), {size.x / 2, 0, 0}, {0, 0, size.y / 2});
  return Finish(std::move(vertices), std::move(uvs), std::move(triangles), "Plane");
}

std::unique_ptr<Mesh> Quad(glm::vec2 size) {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> triangles;
  AddFace(vertices, uvs, triangles, glm::vec3(0), {size.x / 2, 0, 0}, {0, size.y / 2, 0});
  return Finish(std::move(vertices), std::move(uvs), std::move(triangles), "Quad");
}

}  // namespace cf::Primitives
