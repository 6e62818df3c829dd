/*
 * Turns the places an object has passed into a ribbon that faces the camera. Each late update ages
 * the recorded points and may add one; `GatherDraws` then rebuilds the mesh from them and the
 * object's present position. The mesh is created in `OnCreate`, released in `OnDestroy` and
 * refilled for the camera given.
 */
#include "engine/render/trail_renderer.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace cf {

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& type) {
  type.Named("Engine.TrailRenderer")
      .Base<Renderer>()
      .Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("emitting", &TrailRenderer::emitting);
}

void TrailRenderer::OnCreate() { ribbon = CreateOwnedMesh(Owner().Name() + " trail"); }

// Points from before a disable are dropped, or the ribbon would span the gap to the new place.
void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  points.clear();
}

void TrailRenderer::OnDestroy() { ReleaseOwnedMesh(ribbon); }

// Points lie in order of birth, so the scan stops at the first young enough.
void TrailRenderer::Age() {
  const float now = Engine::Current().Time().Time();
  if (time <= 0) points.clear();
  while (!points.empty() && now - points.front().born > time) points.pop_front();
}

void TrailRenderer::OnLateUpdate() {
  Age();
  if (!emitting || time <= 0) return;
  const glm::vec3 here = GetTransform().Position();
  if (points.empty() || glm::distance(points.back().position, here) >= minVertexDistance)
    points.push_back({here, Engine::Current().Time().Time()});
}

Bounds TrailRenderer::WorldBounds() const {
  Bounds box{GetTransform().Position(), glm::vec3(0)};
  for (const Point& point : points) box.Encapsulate(point.position);
  box.extents += glm::vec3(std::max(startWidth, endWidth) / 2);
  return box;
}

void TrailRenderer::GatherDraws(const Camera& camera, std::vector<DrawItem>& into) {
  const Material* material = GetMaterial().Get();
  Mesh* mesh = ribbon.Get();
  if (!material || !mesh || points.empty()) return;
  // Newest first: the object itself, then the points from the latest to the oldest.
  std::vector<glm::vec3> path{GetTransform().Position()};
  // A point added this frame lies at the object itself and would make a segment without length.
  for (auto point = points.rbegin(); point != points.rend(); ++point)
    if (glm::distance(point->position, path.back()) > 1e-5f) path.push_back(point->position);
  if (path.size() < 2) return;
  const glm::vec3 facing = camera.GetTransform().Forward();
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> triangles;
  const size_t count = path.size();
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3 along = path[std::min(i + 1, count - 1)] - path[i == 0 ? 0 : i - 1];
    glm::vec3 side = glm::cross(along, facing);
    const float length = glm::length(side);
    // A path running along the view gives a cross product near zero, which cannot be normalized.
    side = length > 1e-6f ? side / length : camera.GetTransform().Right();
    // Three path points get t = 0, 0.5 and 1; widths 1 to 0 then give half widths 0.5, 0.25 and 0.
    const float t = static_cast<float>(i) / static_cast<float>(count - 1);
    const float halfWidth = glm::mix(startWidth, endWidth, t) / 2;
    const glm::vec4 color = glm::mix(startColor, endColor, t);
    vertices.push_back(path[i] + side * halfWidth);
    vertices.push_back(path[i] - side * halfWidth);
    colors.insert(colors.end(), {color, color});
    uvs.insert(uvs.end(), {glm::vec2(t, 1), glm::vec2(t, 0)});
    if (i + 1 < count) {
      // Path point i owns vertices 2i and 2i + 1; for i = 1 the triangles are (2, 4, 3) and (3, 4,
      // 5).
      const auto a = static_cast<uint32_t>(2 * i);
      triangles.insert(triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
  }
  mesh->Clear();
  mesh->SetVertices(std::move(vertices));
  mesh->SetColors(std::move(colors));
  mesh->SetUVs(0, std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateBounds();
  DrawItem& item = into.emplace_back();
  item.mesh = mesh;
  FillItem(item, *material);
}

}  // namespace cf
