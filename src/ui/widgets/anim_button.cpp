/*
 * Gives a button its look from a profile and its press feedback, and routes clicks to one of two
 * events by `interactable`. The setters store a flag, then pass it to the Button or Animator
 * component beside it; Init sends the stored look and animator flags afresh at each enable.
 * UpdateImages paints the resting state, while the pointer handlers only swap the main image's
 * sprite and shift the text, which ShowNormal undoes.
 */
#include "ui/widgets/anim_button.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace cf {

void AnimButton::Describe(TypeBuilder<AnimButton>& type) {
  type.Named("UI.AnimButton")
      .Base<Component>()
      .Field("clickEvent", &AnimButton::clickEvent)
      .Field("clickNotInteractableEvent", &AnimButton::clickNotInteractableEvent)
      .Field("imageFg", &AnimButton::imageFg)
      .Field("buttonBg", &AnimButton::buttonBg)
      .Field("buttonProfile", &AnimButton::buttonProfile)
      .Field("bump", &AnimButton::bump)
      .Field("shine", &AnimButton::shine)
      .Field("interactable", &AnimButton::interactable)
      .Method("Init", &AnimButton::Init)
      .Method("ToggleInteractable", &AnimButton::ToggleInteractable)
      .Method("ToggleBump", &AnimButton::ToggleBump)
      .Method("ToggleShine", &AnimButton::ToggleShine);
}

int AnimButton::BUMP_STATE() {
  // Hashed at the first call and kept, so later calls skip the string.
  static const int hash = Animator::StringToHash("IsBumping");
  return hash;
}

int AnimButton::SHINE_STATE() {
  static const int hash = Animator::StringToHash("IsShining");
  return hash;
}

void AnimButton::OnCreate() {
  animator = GetComponent<Animator>();
  image = GetComponent<Image>();
  button = GetComponent<Button>();
  text = Owner().GetComponentInChildren<Text>(true);
  // The label's resting place, read before any press; presses are offset from it and ShowNormal
  // returns to it.
  if (text)
    if (Ref<RectTransform> rect = text->GetComponent<RectTransform>())
      textPosition = rect->AnchoredPosition();
  // The authored flag has to be passed on here, because SetInteractable returns early when the
  // value does not change.
  if (button) button->SetInteractable(interactable);
}

void AnimButton::OnEnable() { Init(); }

void AnimButton::Init() {
  UpdateImages();
  // The images need no animator, so they are painted before this return.
  if (!animator) return;
  animator->SetBool(BUMP_STATE(), bump);
  animator->SetBool(SHINE_STATE(), shine);
}

void AnimButton::SetButtonProfile(Ref<ButtonProfile> profile) {
  buttonProfile = profile;
  UpdateImages();
}

void AnimButton::SetInteractable(bool value) {
  if (value == interactable) return;
  interactable = value;
  if (button) button->SetInteractable(value);
  UpdateImages();
}

void AnimButton::SetBump(bool value) {
  if (value == bump) return;
  bump = value;
  // Without an animator the flag is still stored, and Init sends it once there is one.
  if (animator) animator->SetBool(BUMP_STATE(), value);
}

void AnimButton::SetShine(bool value) {
  if (value == shine) return;
  shine = value;
  if (animator) animator->SetBool(SHINE_STATE(), value);
}

void AnimButton::UpdateImages() {
  // Without a profile the images and the text keep their authored look.
  if (!buttonProfile) return;
  const ButtonProfile& skin = *buttonProfile;
  const bool on = interactable;
  const Ref<Sprite> sprite = on ? skin.enabledNormalSprite : skin.disabledNormalSprite;
  const glm::vec4 color = on ? skin.normalColor : skin.disabledColor;
  if (image) {
    image->SetSprite(sprite);
    image->SetColor(color);
  }
  if (imageFg) {
    imageFg->SetSprite(sprite);
    imageFg->SetType(Image::Type::Sliced);
    imageFg->SetColor(color);
  }
  if (buttonBg) {
    // Reads the sprite that was set on `image` just above, so the background has to come after it;
    // without a main image it takes the state's sprite directly.
    buttonBg->SetSprite(image ? image->GetSprite() : sprite);
    buttonBg->SetType(Image::Type::Sliced);
    buttonBg->SetColor(on ? skin.normalColorBg : skin.disabledColorBg);
  }
  if (text) text->SetColor(on ? skin.normalTextColor : skin.disabledTextColor);
}

void AnimButton::MoveText(glm::vec2 to) {
  if (!text) return;
  if (Ref<RectTransform> rect = text->GetComponent<RectTransform>()) rect->SetAnchoredPosition(to);
}

// Restores only what a press changes, the sprite and the text's place; colours do not change on a
// press.
void AnimButton::ShowNormal() {
  if (image && buttonProfile)
    image->SetSprite(interactable ? buttonProfile->enabledNormalSprite
                                  : buttonProfile->disabledNormalSprite);
  MoveText(textPosition);
}

// A button that is not interactable reacts too, with its own pressed sprite.
void AnimButton::OnPointerDown(PointerEventData&) {
  if (image && buttonProfile)
    image->SetSprite(interactable ? buttonProfile->enabledPressedSprite
                                  : buttonProfile->disabledPressedSprite);
  // Offset from the resting place, not the current one, so repeated presses do not add up: a rest
  // of (0, 4) and an offset of (0, -6) give (0, -2) each time.
  MoveText(textPosition + (buttonProfile ? buttonProfile->pressedOffset : glm::vec2(0)));
}

// Undoes the press when the pointer slides off the button before it is released.
void AnimButton::OnPointerExit(PointerEventData&) { ShowNormal(); }

void AnimButton::OnPointerClick(PointerEventData&) {
  // Done before the events, so a look that a listener sets, such as a new profile, is not painted
  // over afterwards.
  ShowNormal();
  if (interactable)
    clickEvent.Invoke();
  else
    clickNotInteractableEvent.Invoke();
}

}  // namespace cf
