#pragma once

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/worlds/ability_xp_level_manager.h"
#include "game/worlds/roguelike_system.h"
#include "ui/widgets/progress_bar.h"

namespace cf::screens {

/// A run's standing at a glance: the current world, the wave out of the world's waves, the run
/// level and its experience bar. Refreshed after the updates of each frame in which it changed.
class RunProgressDisplay final : public Component {
 public:
  static void Describe(TypeBuilder<RunProgressDisplay>& type);

  Ref<game::RoguelikeSystem> roguelikeSystem;              ///< Injected; else the scene's.
  Ref<game::AbilityXpLevelManager> abilityXpLevelManager;  ///< Injected; else the scene's.
  Ref<Text> worldText;
  Ref<Image> worldImage;
  Ref<Text> waveText;  ///< "{wave}/{waves}".
  Ref<Text> levelText;
  Ref<Text> xpText;
  Ref<ProgressBar> xpBar;

 protected:
  void OnFirstFrame() override;
  void OnLateUpdate() override;

 private:
  std::string shown;  ///< What was last shown, to refresh only on a change.
};

}  // namespace cf::screens
