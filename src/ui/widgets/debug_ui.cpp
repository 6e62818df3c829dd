/*
 * Starts the panel switched off, by turning off its own object and then the separate buttons
 * container.
 */
#include "ui/widgets/debug_ui.h"

#include "engine/scene/scene_object.h"

namespace cf {

void DebugUI::Describe(TypeBuilder<DebugUI>& type) {
  type.Named("UI.DebugUI")
      .Base<IOCBehaviour>()
      .Field("clearProfileButton", &DebugUI::clearProfileButton)
      .Field("addCoinsButton", &DebugUI::addCoinsButton)
      .Field("quitGameButton", &DebugUI::quitGameButton)
      .Field("finishGameButton", &DebugUI::finishGameButton)
      .Field("goToNextLevelButton", &DebugUI::goToNextLevelButton)
      .Field("hideButton", &DebugUI::hideButton)
      .Field("displayButton", &DebugUI::displayButton)
      .Field("buttonsContainer", &DebugUI::buttonsContainer);
}

void DebugUI::DOInit() {
  Owner().SetActive(false);
  // The container has its own switch, so turning the panel's object on again does not by itself
  // show the buttons.
  if (buttonsContainer) buttonsContainer->SetActive(false);
}

}  // namespace cf
