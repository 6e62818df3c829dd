/*
 * Turns a curve into a ribbon mesh and keeps it on the object's filter and collider. The first
 * frame runs UpdateMesh, which has CreateMesh walk the curve and ask WidthAt and UpdateVerts for
 * the shape of each section. The result is held in `built`, made once, refilled by later builds
 * and released in OnDestroy. SetWidths rebuilds by itself; after a change to the thickness,
 * resolution, offset or curve, the mesh stays as it was until UpdateMesh is called.
 */
#include "geometry/bezier_3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace cf {

void Bezier3D::Describe(TypeBuilder<Bezier3D>& type) {
  type.Named("Geometry.Bezier3D")
      .Base<Component>()
      .Field("resolution", &Bezier3D::resolution)
      .Field("widths", &Bezier3D::widths)
      .Field("thickness", &Bezier3D::thickness)
      .Field("width0ffset", &Bezier3D::width0ffset)
      .Field("curve", &Bezier3D::curve)
      .Field("mFilter", &Bezier3D::mFilter)
      .Field("mCollider", &Bezier3D::mCollider)
      .Field("onWidthUpdated", &Bezier3D::onWidthUpdated)
      .Method("UpdateMesh", &Bezier3D::UpdateMesh)
      .Method("SetWidths", &Bezier3D::SetWidths);
}

void Bezier3D::OnCreate() {
  SceneObject& object = Owner();
  if (!curve) curve = object.GetComponent<BezierBase>();
  if (!mFilter) mFilter = object.GetComponent<MeshFilter>();
  if (!mCollider) mCollider = object.GetComponent<MeshCollider>();
}

void Bezier3D::OnFirstFrame() { UpdateMesh(); }

void Bezier3D::OnDestroy() { ReleaseOwnedMesh(built); }

// The mesh is rebuilt before the event, so a listener finds the new shape. The event is raised
// even when CreateMesh refuses, as it does for an empty list.
void Bezier3D::SetWidths(std::vector<float> values) {
  widths = std::move(values);
  UpdateMesh();
  onWidthUpdated.Invoke();
}

float Bezier3D::WidthAt(int section) const {
  const int count = static_cast<int>(widths.size());
  if (count == 0) return 0;
  const int last = count - 1;
  // At the last entry c equals b, so the width stays level instead of reading past the end.
  auto blend = [&](int b, float share) {
    const int c = std::min(b + 1, last);
    return widths[static_cast<size_t>(b)] +
           (widths[static_cast<size_t>(c)] - widths[static_cast<size_t>(b)]) * share;
  };
  // Sections each width spans, rounded down: 12 segments and 3 widths give 4, so section 5 lies a
  // quarter of the way from widths[1] to widths[2]. Sections beyond the last span keep the last
  // width.
  const int s = resolution / count;
  if (s == 0) {
    // More widths than segments: sample them evenly, the first at the start, the last at the end.
    const float x = resolution > 0 ? static_cast<float>(section) * static_cast<float>(last) /
                                         static_cast<float>(resolution)
                                   : 0.0f;
    const int b = std::min(static_cast<int>(x), last);
    return blend(b, x - static_cast<float>(b));
  }
  const int a = section / s;
  return blend(std::min(a, last), static_cast<float>(section - a * s) / static_cast<float>(s));
}

std::array<glm::vec3, 4> Bezier3D::UpdateVerts(glm::vec3 segmentRight, glm::vec3 upNormal,
                                               float halfWidth, float scaling,
                                               float halfThickness) const {
  // With segmentRight as long as halfWidth, this adds half as much again: a width of 4 reaches 2 +
  // 1 = 3 to each side. Without a right vector it is zero, not NaN.
  const glm::vec3 side = Bezier::Normalized(segmentRight) * halfWidth * 0.5f * scaling;
  const glm::vec3 lift = upNormal * halfThickness * 0.5f;
  return {segmentRight + side + lift, -segmentRight - side + lift, -segmentRight - side - lift,
          segmentRight + side - lift};
}

Ref<Mesh> Bezier3D::CreateMesh() {
  auto refuse = [&](const char* why) {
    Engine::Current().Logger().Warning(LogName() + ": builds no mesh: " + why);
    return Ref<Mesh>();
  };
  // Looked up again because the curve may have been added to the object after OnCreate ran.
  if (!curve) curve = Owner().GetComponent<BezierBase>();
  if (!curve) return refuse("there is no curve on its object and none is set");
  if (widths.empty()) return refuse("it has no widths; give it at least one");
  if (resolution < 1) return refuse("its resolution is below 1");

  const float halfThickness = thickness * 0.5f;
  const float r = static_cast<float>(resolution);
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> triangles{2, 1, 0, 0, 3, 2};
  vertices.reserve(static_cast<size_t>(resolution + 2) * 4);
  triangles.reserve(static_cast<size_t>(resolution + 1) * 24 + 12);
  for (int i = 0; i <= resolution; ++i) {
    const float t = static_cast<float>(i) / r;
    const float halfWidth = WidthAt(i) * 0.5f;
    const glm::vec3 p = curve->GetPoint(t, false, width0ffset);
    const glm::vec3 right = glm::cross(kUp, curve->GetDirection(t, false)) * halfWidth;
    const std::array<glm::vec3, 4> corners = UpdateVerts(right, kUp, halfWidth, 1, halfThickness);
    const uint32_t n = static_cast<uint32_t>(vertices.size());
    for (const glm::vec3& corner : corners) vertices.push_back(p + corner);
    // Joins corners n to n + 3 with n + 4 to n + 7, two triangles for each of the four faces. The
    // second set is not in `vertices` yet: the next pass adds it, or on the last pass the block
    // below.
    triangles.insert(triangles.end(), {n + 6, n + 5, n + 1, n + 1, n + 2, n + 6, n + 7, n + 3,
                                       n,     n,     n + 4, n + 7, n + 1, n + 5, n + 4, n + 4,
                                       n,     n + 1, n + 3, n + 7, n + 6, n + 6, n + 2, n + 3});
    if (i == resolution) {
      // The end section, at the curve's clamped end, closed by its cap.
      const glm::vec3 q = curve->GetPoint(static_cast<float>(i + 1) / r, false, width0ffset);
      const uint32_t m = static_cast<uint32_t>(vertices.size());
      for (const glm::vec3& corner : corners) vertices.push_back(q + corner);
      triangles.insert(triangles.end(), {m, m + 1, m + 2, m + 2, m + 3, m});
    }
  }

  std::vector<glm::vec2> uvs;
  uvs.reserve(vertices.size());
  // One coordinate a vertex, in the order of the corners: the top pair takes its own step's u, the
  // bottom pair the next step's. With 12 segments, section 3 has 3/12 on top and 4/12 below.
  for (int j = 0; j <= resolution; ++j) {
    const float u0 = static_cast<float>(j) / r, u1 = static_cast<float>(j + 1) / r;
    uvs.insert(uvs.end(), {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}});
  }
  const float end = (r + 1) / r;
  uvs.insert(uvs.end(), {{end, 0}, {end, 1}, {1, 1}, {1, 0}});

  if (!built) built = CreateOwnedMesh(Owner().Name() + "_ribbon");
  built->Clear();
  built->SetVertices(std::move(vertices));
  built->SetUVs(0, std::move(uvs));
  built->SetTriangles(std::move(triangles));
  built->RecalculateNormals();
  built->RecalculateBounds();
  return built;
}

// When CreateMesh refuses, the filter and collider keep the mesh they had.
void Bezier3D::UpdateMesh() {
  Ref<Mesh> mesh = CreateMesh();
  if (!mesh) return;
  if (mFilter) mFilter->SetMesh(mesh);
  if (mCollider) mCollider->SetTriangles(mesh->Vertices(), mesh->Triangles());
}

float Bezier3D::GetCoefFromPoint(glm::vec3 point) const {
  if (!curve || resolution < 1) return 0;
  const float r = static_cast<float>(resolution);
  float best = std::numeric_limits<float>::max(), coefficient = 0;
  // Samples the curve itself, without width0ffset, at the steps the mesh uses: if step 3 of 12 is
  // nearest, the result is 0.25.
  for (int i = 0; i <= resolution; ++i) {
    const float t = static_cast<float>(i) / r;
    if (const float distance = glm::distance(curve->GetPoint(t, true), point); distance < best) {
      best = distance;
      coefficient = t;
    }
  }
  return coefficient;
}

// The filter, collider and `built` are left alone, so this ribbon goes on filling its own mesh.
// Nothing is rebuilt here; UpdateMesh has to follow for the copied values to show.
void Bezier3D::From(const Bezier3D& parent) {
  widths = parent.widths;
  thickness = parent.thickness;
  resolution = parent.resolution;
  width0ffset = parent.width0ffset;
  curve = parent.curve;
}

}  // namespace cf
