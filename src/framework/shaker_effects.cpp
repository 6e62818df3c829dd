/*
 * Turns an effect's trigger into a shake: one class passes it to the ScreenShaker singleton, the
 * other to a Shaker on its own object.
 */
#include "framework/shaker_effects.h"

namespace cf {

namespace {
// The default 3 shakes make 7 moves, about 0.112 seconds in all.
constexpr float kSecondsPerMove = 0.016f;
}  // namespace

void ScreenShakerEffect::Describe(TypeBuilder<ScreenShakerEffect>& type) {
  type.Named("Framework.Effects.ScreenShakerEffect")
      .Base<Effect>()
      .Field("strength", &ScreenShakerEffect::strength)
      .Field("repeatCount", &ScreenShakerEffect::repeatCount);
}

void ScreenShakerEffect::Trigger() {
  // Without a screen shaker the effect does nothing.
  if (Ref<ScreenShaker> screen = ScreenShaker::Instance())
    screen->StartShake(repeatCount, strength, kSecondsPerMove);
}

void ShakerEffect::Describe(TypeBuilder<ShakerEffect>& type) {
  type.Named("Framework.Effects.ShakerEffect")
      .Base<Effect>()
      .Field("strength", &ShakerEffect::strength)
      .Field("repeatCount", &ShakerEffect::repeatCount)
      .Field("autoShake", &ShakerEffect::autoShake)
      .Field("shaker", &ShakerEffect::shaker);
}

// Replaces any `shaker` set in content; while it is null, Trigger does nothing.
void ShakerEffect::OnCreate() { shaker = GetComponent<Shaker>(); }

void ShakerEffect::OnEnable() {
  if (autoShake) Trigger();
}

void ShakerEffect::Trigger() {
  if (Shaker* own = shaker.Get()) own->StartShake(repeatCount, strength, kSecondsPerMove);
}

}  // namespace cf
