#pragma once

#include <glm/vec4.hpp>

#include "engine/render/camera.h"
#include "framework/effect.h"
#include "framework/poolable_object.h"

namespace cf {

/// Flashes the whole view for a few frames: a pooled quad in `color`, put just past the camera's
/// near plane. The flash runs on the persistent callback helper, so it finishes (and the quad
/// goes back to the pool) also when the effect's object is switched off. When the pool has no
/// quad to give, there is no flash.
class FrameFlashEffect final : public Effect {
 public:
  static void Describe(TypeBuilder<FrameFlashEffect>& type);

  /// Ends a flash under way, returning its quad, and starts a new one.
  void Trigger() override;

  Ref<PoolableObject> flashQuadTemplate;  ///< A quad with a renderer.
  int32_t framesCount = 1;                ///< Frame ends the quad stays.
  float delay = 0;                        ///< Seconds of game time before the flash.
  float nearPlaneCoef = 0.5f;             ///< World units past the near plane.
  glm::vec4 color{1};
  Ref<cf::Camera> cam;  ///< Unset: the main camera, when the effect is created.
  RoutineHandle frameFlashRoutine;
  Ref<PoolableObject> flashQuad;  ///< The quad shown; unset between flashes.

 protected:
  void OnCreate() override;

 private:
  struct Flash {
    Ref<FrameFlashEffect> effect;
    Ref<PoolableObject> source;
    Ref<cf::Camera> cam;
    glm::vec4 color{1};
    float delay = 0;
    float nearPlaneCoef = 0;
    int32_t framesCount = 1;
  };
  static Routine FlashRoutine(Flash flash);
};

}  // namespace cf
