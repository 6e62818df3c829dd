#pragma once

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "startup/injection.h"

namespace cf {

class CamManager;

/// The camera that draws burn marks into their render texture. It pauses while the screen
/// shakes, so that a shaken view leaves no smeared marks.
class BurnEffect final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<BurnEffect>& type);

  Ref<RenderTexture> burnRenderTexture;  ///< Emptied at set-up.
  Ref<CamManager> camManager;            ///< Injected.
  Ref<cf::Camera> camera;                ///< The camera below it that draws the marks.

 protected:
  void DOInit() override;
  void DoDestroy() override;

 private:
  void OnStartShake();
  void OnEndShake();
};

}  // namespace cf
