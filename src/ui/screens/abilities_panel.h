#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/abilities/abilities_holder.h"
#include "game/worlds/ability_xp_level_manager.h"
#include "ui/widgets/anim_button.h"
#include "ui/widgets/panel_animator.h"

namespace cf::screens {

class AbilitesPanel;

/// Shows how often the holder has taken an ability: "Lv.{n}".
class AbilityLevelUI final : public Component {
 public:
  static void Describe(TypeBuilder<AbilityLevelUI>& type);

  /// Shows `nextLevel` plus the count; false (and nothing shown) when it was never taken.
  bool TryDisplay(const Ref<game::AbilityData>& ability, int32_t nextLevel);

  Ref<game::AbilitiesHolder> abilitiesHolder;  ///< Injected; else the scene's.
  Ref<Text> levelText;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
};

/// One slot of the ability choice: a reel of ability icons that spins and stops on a weighted
/// random ability; a tap takes it. A slot with no ability to show stops on an empty reel, and
/// its button does nothing.
class AbilityUI final : public Component {
 public:
  static void Describe(TypeBuilder<AbilityUI>& type);

  /// Draws the reel's abilities; the last is the slot's. `previouslySelected` holds what the
  /// panel's slots before this one show, and gains this slot's pick.
  void InitAbility(std::vector<game::WeightedAbility>& previouslySelected);
  /// Spins the reel to its pick, after 0.5 s with `delay`.
  void LaunchTween(bool delay);
  Ref<game::AbilityData> SelectedAbility() const { return selectedAbility; }
  const std::vector<Ref<Image>>& AbilityImages() const { return abilityImages; }

  /// A slot's pick was taken: shared by every slot.
  static Event<Ref<game::AbilityData>>& OnAbilityPicked();

  Ref<AbilitesPanel> abilitesPanel;            ///< Injected; else its parent's.
  Ref<game::AbilitiesHolder> abilitiesHolder;  ///< Injected; else the scene's.
  Ref<AnimButton> button;
  Ref<Template> abilityIconTemplate;  ///< Its root carries an Image.
  Ref<Text> abilityNameTxt;
  Ref<Image> finalImage;
  Ref<RectTransform> abilitiesContainer;  ///< The reel.
  Ref<AbilityLevelUI> abilityLevelUiText;
  int32_t abilitiesCount = 10;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void OnClick();
  void OnReelStopped();
  float ReelStep() const;

  Ref<game::AbilityData> selectedAbility;
  std::vector<Ref<Image>> abilityImages;
};

/// The ability choice: opens once for each pending level-up of the run when the wave's
/// experience is collected, spins its slots, and once the pick has been shown and the panel has
/// gone, opens the next pending choice or collects the wave.
class AbilitesPanel final : public Component {
 public:
  static void Describe(TypeBuilder<AbilitesPanel>& type);

  void DisplayAbilityPanel(bool delayedIntro);
  /// Plays the outro; called by the slot whose pick was taken.
  void Hide();
  int32_t PendingCount() const { return pendingCount; }
  bool Displayed() const { return displayed; }
  const std::vector<Ref<AbilityUI>>& Slots() const { return abilitiesUI; }

  Ref<game::AbilityXpLevelManager> abilityXpLevelManager;  ///< Injected; else the scene's.
  Ref<GameManager> gameManager;                            ///< Injected; else the scene's.

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void OnLevelPassed(game::AbilityXpLevelManager::CoinsLevelUp levelUp);
  void OnWaveCoinsCollected();
  void OnStateEntered(int stateHash);
  void OnAbilityPicked(Ref<game::AbilityData> ability);
  void ShowLevelUpMessage();

  Ref<PanelAnimator> panelAnimator;
  std::vector<Ref<AbilityUI>> abilitiesUI;
  bool displayed = false;
  int32_t pendingCount = 0;
  bool abilityPicked = false;
  bool introSeen = false;  ///< The intro played since the panel last went.
};

}  // namespace cf::screens
