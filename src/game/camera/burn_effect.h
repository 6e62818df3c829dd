#pragma once

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "startup/injection.h"

namespace cf {

class CamManager;

/// The camera that draws burn marks into their render texture. It pauses while the screen
/// shakes, so that a shaken view leaves no smeared marks.
///
/// The camera looks straight down and keeps what it draws, so the lava it sees adds up into a
/// map of where lava has been. At set-up the camera is fitted over `ground`, and the materials
/// of `burnMaterials` are given the map ("_BurnMap") and the stretch of the world that it covers
/// ("_BurnRect": x and z of its lower corner, and one over its width and depth).
class BurnEffect final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<BurnEffect>& type);

  static constexpr const char* kBurnMap = "_BurnMap";
  static constexpr const char* kBurnRect = "_BurnRect";
  /// How far above the top of the ground the camera stands, in world units.
  static constexpr float kCameraHeight = 60;

  Ref<RenderTexture> burnRenderTexture;  ///< Emptied at set-up.
  Ref<CamManager> camManager;            ///< Injected.
  Ref<cf::Camera> camera;                ///< The camera below it that draws the marks.
  Ref<Renderer> ground;  ///< The board the marks cover; none: the camera stays as placed.
  std::vector<Ref<Material>> burnMaterials;  ///< Those that darken where the map is marked.

 protected:
  void DOInit() override;
  void DoDestroy() override;

 private:
  void FitCameraOverGround();
  void PublishMarks();
  void OnStartShake();
  void OnEndShake();
};

}  // namespace cf
