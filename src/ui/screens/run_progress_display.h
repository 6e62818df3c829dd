#pragma once

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/worlds/ability_xp_level_manager.h"

namespace cf::screens {

/// A run's world and its experience figures at a glance: the current world's name and picture
/// and "{xp}/{span} XP" of the run level (the level, its bar and the wave have displays of their
/// own). Refreshed after the updates of each frame in which it changed.
class RunProgressDisplay final : public Component {
 public:
  static void Describe(TypeBuilder<RunProgressDisplay>& type);

  Ref<game::AbilityXpLevelManager> abilityXpLevelManager;  ///< Injected; else the scene's.
  Ref<Text> worldText;
  Ref<Image> worldImage;
  Ref<Text> xpText;

 protected:
  void OnFirstFrame() override;
  void OnLateUpdate() override;

 private:
  std::string shown;  ///< What was last shown, to refresh only on a change.
};

}  // namespace cf::screens
