/*
 * Sweeps a cross-section mesh along a spline and shows the result. OnCreate shows `bakedMesh` if
 * there is one and otherwise builds from `baseMesh`: CreateMesh takes the placements from Sweep
 * and has MeshExtrusion fill `built` with them, and UpdateMesh passes the mesh to the filter and
 * collider. Fields changed later take effect at the next UpdateMesh call.
 */
#include "geometry/bezier_3d_mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "geometry/mesh_extrusion.h"

namespace cf {

void Bezier3DMesh::Describe(TypeBuilder<Bezier3DMesh>& type) {
  type.Named("Geometry.Bezier3DMesh")
      .Base<Component>()
      .Field("curve", &Bezier3DMesh::curve)
      .Field("resolution", &Bezier3DMesh::resolution)
      .Field("baseMesh", &Bezier3DMesh::baseMesh)
      .Field("bakedMesh", &Bezier3DMesh::bakedMesh)
      .Field("meshRotation", &Bezier3DMesh::meshRotation)
      .Field("meshScale", &Bezier3DMesh::meshScale)
      .Field("offset", &Bezier3DMesh::offset)
      .Field("tiling", &Bezier3DMesh::tiling)
      .Field("smoothAngle", &Bezier3DMesh::smoothAngle)
      .Field("minRange", &Bezier3DMesh::minRange)
      .Field("maxRange", &Bezier3DMesh::maxRange)
      .Field("invertFaces", &Bezier3DMesh::invertFaces)
      .Field("meshFilter", &Bezier3DMesh::meshFilter)
      .Field("meshCollider", &Bezier3DMesh::meshCollider)
      .Method("UpdateMesh", &Bezier3DMesh::UpdateMesh)
      .Method("MeshName", &Bezier3DMesh::MeshName)
      .Method("SaveAsset", &Bezier3DMesh::SaveAsset);
}

void Bezier3DMesh::OnCreate() {
  SceneObject& object = Owner();
  if (!curve) curve = object.GetComponent<BezierSpline>();
  if (!meshCollider) meshCollider = object.GetComponent<MeshCollider>();
  if (!meshFilter) meshFilter = object.GetComponent<MeshFilter>();
  if (bakedMesh) {
    if (meshFilter) meshFilter->SetMesh(bakedMesh);
  } else if (baseMesh) {
    UpdateMesh();
  }
  // Covers a mesh that did not come through UpdateMesh, such as a baked one. A collider that
  // already has indices is left as it is.
  if (meshCollider && meshCollider->Indices().empty() && meshFilter)
    if (Ref<Mesh> shown = meshFilter->GetMesh())
      meshCollider->SetTriangles(shown->Vertices(), shown->Triangles());
}

void Bezier3DMesh::OnDestroy() { ReleaseOwnedMesh(built); }

std::string Bezier3DMesh::MeshName() const {
  const SceneObject& object = Owner();
  return GetTransform().Root()->Owner().Name() + "_" + object.Name() + "_extruded";
}

SplineSweep Bezier3DMesh::Sweep() const {
  SplineSweep sweep;
  if (!curve) return sweep;
  // A resolution of 10 on a spline of two curves makes n = 20, hence 21 placements. A spline
  // without points counts (0 - 1) / 3 = 0 curves and ends at the check below.
  const int n = resolution * curve->CurveCount();
  if (n < 1) return sweep;
  const float steps = static_cast<float>(n);
  const float length = curve->GetLength(resolution + 1);
  const glm::mat4 worldToLocal = GetTransform().WorldToLocal();
  const glm::quat turn = QuaternionFromEuler(meshRotation);
  glm::quat facing(1, 0, 0, 0);
  float travelled = 0;
  for (int i = 0; i <= n; ++i) {
    // b runs from minRange to maxRange, and q lies one step further: for a range of 0 to 0.5 in 10
    // steps, the last q is taken at 0.55.
    const float b = minRange + static_cast<float>(i) / steps * (maxRange - minRange);
    const glm::vec3 p = curve->GetPoint(b, true);
    const glm::vec3 q =
        curve->GetPoint(minRange + static_cast<float>(i + 1) / steps * (maxRange - minRange), true);
    // A spline of no length has nothing to share out: its coefficients stay 0 up to the last.
    if (length > 0) travelled += glm::distance(p, q) / length * tiling.y;
    // Where the spline runs straight up or stands still it has no horizontal normal: the
    // section keeps the turn of the step before.
    if (auto toward = Bezier::Facing(glm::cross(kUp, curve->GetDirection(b, true))))
      facing = *toward;
    const glm::vec3 at = (i == n ? q : p) + offset;
    // Applied from right to left: scale, meshRotation, the turn to the spline, then the move to
    // the world point. worldToLocal then brings the placement into the object's space, since the
    // mesh is drawn under the object's own transform.
    const glm::mat4 placement = glm::translate(glm::mat4(1), at) * glm::mat4_cast(facing * turn) *
                                glm::scale(glm::mat4(1), meshScale);
    sweep.matrices.push_back(worldToLocal * placement);
    // The sum is made of different chords from those in GetLength and may cover part of the
    // spline, so it need not end at 1; the last coefficient is set to 1 outright.
    sweep.coefficients.push_back(i == n ? 1.0f : travelled);
  }
  return sweep;
}

Ref<Mesh> Bezier3DMesh::CreateMesh() {
  auto refuse = [&](const std::string& why) {
    Engine::Current().Logger().Warning(LogName() + ": builds no mesh: " + why);
    return Ref<Mesh>();
  };
  if (!curve) curve = Owner().GetComponent<BezierSpline>();
  if (!curve) return refuse("there is no spline on its object and none is set");
  if (!baseMesh) return refuse("it has no base mesh to sweep");
  const SplineSweep sweep = Sweep();
  if (sweep.matrices.empty())
    return refuse("it takes a resolution of 1 or more and a spline of at least one curve");
  if (!built) built = CreateOwnedMesh(MeshName());
  MeshExtrusion::ExtrudeMesh(*baseMesh, *built, sweep.matrices, sweep.coefficients, invertFaces,
                             MeshName(), smoothAngle);
  // The mesh is reused between builds, so bounds from an earlier sweep would no longer fit.
  built->RecalculateBounds();
  return built;
}

void Bezier3DMesh::UpdateMesh() {
  Ref<Mesh> mesh = CreateMesh();
  if (!mesh) return;
  if (meshFilter) meshFilter->SetMesh(mesh);
  if (meshCollider) meshCollider->SetTriangles(mesh->Vertices(), mesh->Triangles());
}

}  // namespace cf
