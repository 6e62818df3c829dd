/*
 * Holds only the type registration of a plain data asset, whose sprites, offset and colours are
 * public fields with no logic of their own.
 */
#include "framework/button_profile.h"

namespace cf {

// Each string is the registered name of the member beside it, so renaming the member alone leaves
// that name as it was.
void ButtonProfile::Describe(TypeBuilder<ButtonProfile>& type) {
  type.Named("Framework.UI.ButtonProfile")
      .Base<Asset>()
      .Field("enabledNormalSprite", &ButtonProfile::enabledNormalSprite)
      .Field("enabledPressedSprite", &ButtonProfile::enabledPressedSprite)
      .Field("disabledNormalSprite", &ButtonProfile::disabledNormalSprite)
      .Field("disabledPressedSprite", &ButtonProfile::disabledPressedSprite)
      .Field("pressedOffset", &ButtonProfile::pressedOffset)
      .Field("normalColor", &ButtonProfile::normalColor)
      .Field("normalColorBg", &ButtonProfile::normalColorBg)
      .Field("disabledColor", &ButtonProfile::disabledColor)
      .Field("disabledColorBg", &ButtonProfile::disabledColorBg)
      .Field("normalTextColor", &ButtonProfile::normalTextColor)
      .Field("disabledTextColor", &ButtonProfile::disabledTextColor);
}

}  // namespace cf
