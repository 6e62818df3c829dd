#pragma once

#include "framework/effect.h"
#include "framework/shaker.h"

namespace cf {

/// Shakes the camera rig through the screen shaker.
class ScreenShakerEffect final : public Effect {
 public:
  static void Describe(TypeBuilder<ScreenShakerEffect>& type);
  void Trigger() override;

  float strength = 0.1f;
  int32_t repeatCount = 3;
};

/// Shakes its own object through the Shaker on it, and on each enabling when `autoShake` is set.
class ShakerEffect final : public Effect {
 public:
  static void Describe(TypeBuilder<ShakerEffect>& type);
  void Trigger() override;

  float strength = 0.1f;
  int32_t repeatCount = 3;
  bool autoShake = false;
  Ref<Shaker> shaker;  ///< The Shaker of its object, taken when created.

 protected:
  void OnCreate() override;
  void OnEnable() override;
};

}  // namespace cf
