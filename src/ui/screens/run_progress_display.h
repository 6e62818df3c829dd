#pragma once

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/worlds/ability_xp_level_manager.h"
#include "ui/widgets/progress_bar.h"

namespace cf::screens {

/// A run at a glance: the current world's name and picture, "{xp}/{span} XP" of the run level
/// ("MAX XP" once the last level is full), the current wave's experience against its goal
/// ("{pending}/{goal}" and a bar) and all the experience of the run ("Run {n} XP"). The level, its
/// bar and the wave number have displays of their own. Refreshed after the updates of each frame
/// in which something shown changed.
class RunProgressDisplay final : public Component {
 public:
  static void Describe(TypeBuilder<RunProgressDisplay>& type);

  Ref<game::AbilityXpLevelManager> abilityXpLevelManager;  ///< Injected; else the scene's.
  Ref<Text> worldText;
  Ref<Image> worldImage;
  Ref<Text> xpText;
  Ref<Text> waveXpText;
  Ref<ProgressBar> waveXpBar;
  Ref<Text> sessionXpText;

 protected:
  void OnFirstFrame() override;
  void OnLateUpdate() override;

 private:
  std::string shown;  ///< What was last shown, to refresh only on a change.
};

}  // namespace cf::screens
