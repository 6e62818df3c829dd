#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "geometry/bezier.h"

namespace cf {

/// Where a cross-section stands along a spline: one placement a step, in the mesh's object space,
/// and the share of the textured length reached there.
struct SplineSweep {
  std::vector<glm::mat4> matrices;
  std::vector<float> coefficients;  ///< Rising from the first step; the last is exactly 1.
};

/// A base mesh (a cross-section, such as a road's profile) swept along a spline: its open border
/// becomes the sides, copies of it close both ends, and the sides' texture coordinate v follows
/// the distance travelled. Built at creation from `baseMesh` (or shown from `bakedMesh`) for its
/// object's mesh filter and mesh collider.
///
/// The section's +Z axis is turned to the spline's horizontal right, so a profile drawn across Z
/// (with Y up) is swept along the spline; `meshRotation` turns it further.
class Bezier3DMesh final : public Component {
 public:
  static void Describe(TypeBuilder<Bezier3DMesh>& type);

  /// The swept mesh; none without a spline or a base mesh, or with fewer than one step.
  Ref<Mesh> CreateMesh();
  /// Builds the mesh and hands it to the filter and the collider.
  void UpdateMesh();
  /// The placements of `resolution` × curves + 1 steps from `minRange` to `maxRange`, the last
  /// one at the step past the range (clamped by the spline at its end); empty without a spline
  /// or with fewer than one step.
  SplineSweep Sweep() const;
  /// The root object's name, "_", the object's name and "_extruded".
  std::string MeshName() const;
  /// There is no asset store to write to: does nothing.
  void SaveAsset() {}

  Ref<BezierSpline> Curve() const { return curve; }
  void SetCurve(Ref<BezierSpline> value) { curve = std::move(value); }
  int32_t Resolution() const { return resolution; }
  void SetResolution(int32_t value) { resolution = value; }
  glm::vec3 MeshScale() const { return meshScale; }
  void SetMeshScale(glm::vec3 value) { meshScale = value; }

  Ref<BezierSpline> curve;    ///< Its own object's when not set.
  int32_t resolution = 10;    ///< Steps per curve of the spline.
  Ref<Mesh> baseMesh;         ///< The cross-section to sweep.
  Ref<Mesh> bakedMesh;        ///< Shown instead of building, when set.
  glm::vec3 meshRotation{0};  ///< Degrees, after the turn to the spline.
  glm::vec3 meshScale{1};
  glm::vec3 offset{0};     ///< Added to each spline point, in world metres.
  glm::vec2 tiling{1};     ///< `tiling.y` scales the texture coordinate along the spline.
  float smoothAngle = 30;  ///< Degrees.
  float minRange = 0;
  float maxRange = 1;
  bool invertFaces = false;
  Ref<MeshFilter> meshFilter;
  Ref<MeshCollider> meshCollider;

 private:
  void OnCreate() override;
  void OnDestroy() override;

  Ref<Mesh> built;  ///< Owned by this component, refilled at each build.
};

}  // namespace cf
