#pragma once

#include "engine/ui/selectable.h"
#include "startup/injection.h"

namespace cf {

/// A panel of development buttons. It hides itself and its buttons at set-up, and nothing wires
/// its buttons.
class DebugUI final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<DebugUI>& type);

  Ref<Button> clearProfileButton;
  Ref<Button> addCoinsButton;
  Ref<Button> quitGameButton;
  Ref<Button> finishGameButton;
  Ref<Button> goToNextLevelButton;
  Ref<Button> hideButton;
  Ref<Button> displayButton;
  Ref<SceneObject> buttonsContainer;

 protected:
  void DOInit() override;
  void DoDestroy() override {}
};

}  // namespace cf
