#pragma once

#include <glm/vec4.hpp>
#include <utility>
#include <vector>

#include "engine/render/renderer.h"
#include "framework/effect.h"

namespace cf {

/// Draws every renderer below `parent` with one flash material for a few frames, then gives each
/// its own materials back. The renderers and their materials are gathered when the effect is
/// created; switching the effect off puts the materials back.
class MatFlashEffect final : public Effect {
 public:
  static void Describe(TypeBuilder<MatFlashEffect>& type);

  /// Ends a flash under way (materials back) and starts a new one.
  void Trigger() override;

  Ref<Material> flashMat;  ///< Shared: its main colour is set to overrideColor at each flash.
  glm::vec4 overrideColor{1};
  Ref<Transform> parent;    ///< Unset: the effect's own transform.
  float delay = 0;          ///< Seconds of game time before the flash (one frame at least).
  int32_t framesCount = 1;  ///< Frame ends the flash lasts.
  RoutineHandle flashRoutine;
  /// Each renderer's own materials.
  std::vector<std::pair<Ref<Renderer>, std::vector<Ref<Material>>>> renderToMat;
  std::vector<Ref<Renderer>> renderers;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  Routine FlashRoutine();
  void RestoreMaterials();

  bool everStarted = false;
};

}  // namespace cf
