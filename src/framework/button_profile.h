#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/asset.h"
#include "engine/render/sprite.h"

namespace cf {

/// The skin of a button, as a data asset: its pictures for the enabled and disabled looks, at
/// rest and pressed, how far its text moves while pressed, and the colours of its picture, its
/// background and its text in either look.
class ButtonProfile final : public Asset {
 public:
  static void Describe(TypeBuilder<ButtonProfile>& type);

  Ref<Sprite> enabledNormalSprite;
  Ref<Sprite> enabledPressedSprite;
  Ref<Sprite> disabledNormalSprite;
  Ref<Sprite> disabledPressedSprite;
  glm::vec2 pressedOffset{0, -10};  ///< Canvas units the text moves while pressed.
  glm::vec4 normalColor{1};
  glm::vec4 normalColorBg{1};
  glm::vec4 disabledColor{1};
  glm::vec4 disabledColorBg{1};
  glm::vec4 normalTextColor{1};
  glm::vec4 disabledTextColor{1};
};

}  // namespace cf
