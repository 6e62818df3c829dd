#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/bound_event.h"
#include "geometry/bezier.h"

namespace cf {

/// A ribbon of box section along a curve: `resolution` segments, a width that runs through
/// `widths` and a fixed thickness, closed at both ends. It builds the mesh in the curve's local
/// space at its first frame and whenever its widths are set, for its object's mesh filter (and
/// mesh collider, when there is one).
///
/// The mesh holds a section of four vertices (top right, top left, bottom left, bottom right)
/// at each of the `resolution` + 1 steps, then one more at the curve's end: 4 × (resolution + 2)
/// vertices. Its indices are the start cap (6), eight triangles from each section to the next
/// (24 a section, the last joining the end section) and the end cap (6). A section reaches three
/// quarters of its width to each side of the curve, and a quarter of the thickness up and down.
class Bezier3D : public Component {
 public:
  static void Describe(TypeBuilder<Bezier3D>& type);

  /// The mesh for the curve and widths; none (with a warning that says why) without a curve,
  /// without widths or with a resolution below 1.
  Ref<Mesh> CreateMesh();
  /// Builds the mesh and hands it to the filter and the collider.
  void UpdateMesh();
  /// The four corners of a section around its point: top right, top left, bottom left, bottom
  /// right.
  virtual std::array<glm::vec3, 4> UpdateVerts(glm::vec3 segmentRight, glm::vec3 upNormal,
                                               float halfWidth, float scaling,
                                               float halfThickness) const;
  /// The step i / resolution whose world curve point is nearest to `point` (the first of equal
  /// distances); 0 without a curve.
  float GetCoefFromPoint(glm::vec3 point) const;
  /// Takes the widths, thickness, resolution, width offset and curve of another ribbon.
  void From(const Bezier3D& parent);

  /// The width of section i: with at least as many segments as widths, each width holds for
  /// resolution / widths sections, blending into the next; with more widths than segments, the
  /// widths are sampled evenly from the first to the last.
  float WidthAt(int section) const;

  const std::vector<float>& Widths() const { return widths; }
  /// Sets the widths, rebuilds the mesh and raises `onWidthUpdated`.
  void SetWidths(std::vector<float> values);
  float Thickness() const { return thickness; }
  void SetThickness(float value) { thickness = value; }
  Ref<BezierBase> Curve() const { return curve; }
  void SetCurve(Ref<BezierBase> value) { curve = std::move(value); }

  int32_t resolution = 12;    ///< Segments along the curve.
  std::vector<float> widths;  ///< Metres, spread evenly along the curve.
  float thickness = 0.1f;     ///< Metres.
  float width0ffset = 0;      ///< Sideways shift of the curve's points, in metres.
  Ref<BezierBase> curve;      ///< Its own object's when not set.
  Ref<MeshFilter> mFilter;
  Ref<MeshCollider> mCollider;
  BoundEvent<> onWidthUpdated;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  Ref<Mesh> built;  ///< Owned by this component, refilled at each build.
};

}  // namespace cf
