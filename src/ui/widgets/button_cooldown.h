#pragma once

#include <string>

#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace cf {

/// A countdown over a button: the whole seconds left, rounded up, and a radial fill that empties
/// in scaled game time; hidden when enabled and once the time is up. A new countdown replaces the
/// one under way.
class ButtonCooldown final : public Component {
 public:
  static void Describe(TypeBuilder<ButtonCooldown>& type);

  void StartCooldown(float seconds);
  void HideCooldown();
  void DispCooldown();
  void UpdateCooldownText(std::string value);
  void UpdateCooldownFill(float amount);

  Ref<SceneObject> content;  ///< The first child's object, when not given.
  Ref<Button> button;        ///< Not used.
  Ref<Text> cooldownText;
  Ref<Image> fillImage;

 protected:
  void OnAuthor() override;
  void OnCreate() override;
  void OnEnable() override;

 private:
  Routine Countdown(float seconds);
  void TakeContent();
  RoutineHandle countdown;
};

}  // namespace cf
