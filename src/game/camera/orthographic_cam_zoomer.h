#pragma once

#include <glm/vec3.hpp>

#include "engine/core/curve.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace cf {

/// Moves and resizes an orthographic camera toward a target pose along an easing curve. It
/// assumes the rig's isometric view, looking down along (1, -1, 1): a point kept in view at
/// another height lies back along x and z by that height difference.
///
/// The camera's object carries the CamManager whose shakes a zoom locks.
class OrthographicCamZoomer final : public Component {
 public:
  static void Describe(TypeBuilder<OrthographicCamZoomer>& type);

  /// Zooms to `orthographicSize` over `duration` seconds of game time, moving the camera
  /// `translatePercent` (0..1) of the way toward `target` while it keeps its height. A zoom
  /// started during another runs beside it; both head for the latest target.
  void ZoomOnTransform(Ref<Transform> target, float orthographicSize, float translatePercent,
                       float duration);

  Ref<cf::Camera> Camera() const { return cam; }

  Ref<cf::Camera> cam;  ///< The main camera when empty.
  /// Elapsed share of the zoom (0..1) to blend (0..1).
  AnimationCurve animationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  glm::vec3 targetPosition{0};       ///< World position at the end of the zoom.
  float targetOrthographicSize = 0;  ///< View size at the end of the zoom.

 private:
  Routine Zoom(Ref<cf::Camera> camera, float duration);
};

}  // namespace cf
