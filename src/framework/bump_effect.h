#pragma once

#include "engine/animation/tween_handle.h"
#include "framework/effect.h"

namespace cf {

/// Swells a transform's local scale to `bumpScale` times its rest scale and back, each way in
/// `bumpTime` seconds of game time. The rest scale is the effect's own local scale when it was
/// created; a trigger during a bump starts again from the scale reached.
class BumpEffect final : public Effect {
 public:
  static void Describe(TypeBuilder<BumpEffect>& type);

  void Trigger() override;

  float bumpScale = 1.2f;
  float bumpTime = 0.2f;  ///< Seconds of game time, each way.
  Ref<Transform> toBump;  ///< Unset: the effect's own transform.
  glm::vec3 initialScale{1};
  SequenceHandle sequence;  ///< The bump under way.

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  TweenHandle ScaleTo(glm::vec3 scale, float seconds);
};

}  // namespace cf
