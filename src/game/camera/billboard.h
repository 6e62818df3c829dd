#pragma once

#include "engine/render/camera.h"

namespace cf {

/// Turns its object's forward axis toward a camera every frame, after the camera has moved.
class Billboard final : public Component {
 public:
  static void Describe(TypeBuilder<Billboard>& type);

  Ref<Camera> Cam() const { return cam; }
  void SetCam(Ref<Camera> camera) { cam = std::move(camera); }

  Ref<Camera> cam;  ///< The main camera when empty at the first frame.

 protected:
  void OnFirstFrame() override;
  void OnLateUpdate() override;
};

}  // namespace cf
