#pragma once

#include <glm/vec2.hpp>

#include "engine/animation/animator.h"
#include "engine/scene/bound_event.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/button_profile.h"

namespace cf {

/// A button skinned by a `ButtonProfile`: its pictures and colours follow whether it is
/// interactable, its text sinks by the profile's offset while pressed, its animator plays bump
/// and shine loops, and a click raises `clickEvent` when interactable and
/// `clickNotInteractableEvent` when not. Needs an animator, an image and a button on its object.
class AnimButton final : public Component,
                         public IPointerDownHandler,
                         public IPointerExitHandler,
                         public IPointerClickHandler {
 public:
  static void Describe(TypeBuilder<AnimButton>& type);

  /// Animator ids of the bools "IsBumping" and "IsShining".
  static int BUMP_STATE();
  static int SHINE_STATE();

  Ref<Text> GetText() const { return text; }
  Ref<ButtonProfile> GetButtonProfile() const { return buttonProfile; }
  void SetButtonProfile(Ref<ButtonProfile> profile);
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  bool Bump() const { return bump; }
  void SetBump(bool value);
  bool Shine() const { return shine; }
  void SetShine(bool value);

  /// Applies the skin and the animator's bools again.
  void Init();
  void ToggleInteractable() { SetInteractable(!interactable); }
  void ToggleBump() { SetBump(!bump); }
  void ToggleShine() { SetShine(!shine); }

  void OnPointerDown(PointerEventData& event) override;
  void OnPointerExit(PointerEventData& event) override;
  void OnPointerClick(PointerEventData& event) override;

  BoundEvent<> clickEvent;
  BoundEvent<> clickNotInteractableEvent;
  Ref<Image> imageFg;   ///< Optional: drawn sliced over the main image, in its sprite and colour.
  Ref<Image> buttonBg;  ///< Optional: drawn sliced under it, in the background colour.
  Ref<ButtonProfile> buttonProfile;
  bool bump = false;
  bool shine = false;
  Ref<Text> text;
  Ref<Animator> animator;
  Ref<Button> button;
  Ref<Image> image;
  bool interactable = true;
  glm::vec2 textPosition{0};  ///< The text's anchored position at rest.

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void UpdateImages();
  void ShowNormal();
  void MoveText(glm::vec2 to);
};

}  // namespace cf
