/*
 * Runs the level-up choice from an earned level to an applied ability. Level-ups passed during
 * play are counted, and collecting the wave's coins opens the panel, whose slots draw in turn
 * through one shared list and then launch their reels staggered. A tap schedules the ability's
 * effect, raises the event shared by the slots and hides the panel once the picked icon has
 * pulsed. Entering the animator's hidden state after an intro then starts another choice or
 * completes the wave. InitAbility has to run before LaunchTween, since it sets the pick the reel
 * stops on.
 */
#include "ui/screens/abilities_panel.h"

#include <fmt/format.h>

#include "engine/animation/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "framework/coroutine_helper.h"
#include "startup/injection.h"
#include "ui/screens/screen_tweens.h"
#include "ui/widgets/message_panel.h"
#include "ui/widgets/messages.h"

namespace cf::screens {

using game::AbilityData;
using game::WeightedAbility;

namespace {
// Lives in the engine's Static store rather than in a slot, so one subscription hears a pick from
// whichever slot raised it.
struct AbilityEvents {
  Event<Ref<AbilityData>> picked;
};
World& TheWorld() { return World::Of(Engine::Current()); }
}  // namespace

void AbilityLevelUI::Describe(TypeBuilder<AbilityLevelUI>& type) {
  type.Named("UI.AbilityLevelUI")
      .Base<Component>()
      .Field("abilitiesHolder", &AbilityLevelUI::abilitiesHolder, Dependency{});
}

void AbilityLevelUI::OnCreate() { levelText = GetComponent<Text>(); }

// Injection goes first; the scene search only fills the gap it leaves.
void AbilityLevelUI::OnFirstFrame() {
  Framework::IOC::ComponentExtensions::Inject(*this);
  if (!abilitiesHolder) abilitiesHolder = TheWorld().FindObjectOfType<game::AbilitiesHolder>();
}

// A missing holder counts as -1, so "no holder" and "never taken" both leave the text alone and
// return false. An ability taken twice, with nextLevel 1, reads "Lv.3".
bool AbilityLevelUI::TryDisplay(const Ref<AbilityData>& ability, int32_t nextLevel) {
  if (!abilitiesHolder) abilitiesHolder = TheWorld().FindObjectOfType<game::AbilitiesHolder>();
  const int32_t count = abilitiesHolder ? abilitiesHolder->GetCurrentAbilityLevel(ability) : -1;
  if (count <= 0) return false;
  if (levelText) levelText->SetText(fmt::format("Lv.{}", nextLevel + count));
  return true;
}

void AbilityUI::Describe(TypeBuilder<AbilityUI>& type) {
  type.Named("UI.AbilityUI")
      .Base<Component>()
      .Field("abilitesPanel", &AbilityUI::abilitesPanel, Dependency{})
      .Field("abilitiesHolder", &AbilityUI::abilitiesHolder, Dependency{})
      .Field("button", &AbilityUI::button)
      .Field("abilityIconTemplate", &AbilityUI::abilityIconTemplate)
      .Field("abilityNameTxt", &AbilityUI::abilityNameTxt)
      .Field("finalImage", &AbilityUI::finalImage)
      .Field("abilitiesContainer", &AbilityUI::abilitiesContainer)
      .Field("abilityLevelUiText", &AbilityUI::abilityLevelUiText)
      .Field("abilitiesCount", &AbilityUI::abilitiesCount);
}

Event<Ref<AbilityData>>& AbilityUI::OnAbilityPicked() {
  return Engine::Current().Static<AbilityEvents>().picked;
}

// One reel place is as tall as the container, so moving the container by one step swaps one icon
// in the window for its neighbour.
float AbilityUI::ReelStep() const {
  return abilitiesContainer ? abilitiesContainer->GetRect().height : 0.0f;
}

void AbilityUI::OnCreate() {
  if (button) button->clickEvent.AddListener(this, &AbilityUI::OnClick);
  if (!abilityIconTemplate || !abilitiesContainer) return;
  // The reel stands with its last image in the slot's window, the others above it in order.
  const float step = ReelStep();
  // With 10 images and a step of 100, image 0 sits at y = -900 and image 9 at 0.
  for (int32_t i = 0; i < abilitiesCount; ++i) {
    Ref<SceneObject> copy = Instantiate(*abilityIconTemplate, Ref<Transform>(abilitiesContainer));
    copy->SetName(fmt::format("Reel {}", i));
    if (Ref<RectTransform> rect = copy->GetComponent<RectTransform>())
      rect->SetAnchoredPosition({0, -static_cast<float>(abilitiesCount - 1 - i) * step});
    // Pushed even when the copy has no Image, so that an index here stays equal to the reel place;
    // InitAbility skips the nulls.
    abilityImages.push_back(copy->GetComponent<Image>());
  }
}

void AbilityUI::OnFirstFrame() {
  if (!abilitesPanel) abilitesPanel = Owner().GetComponentInParent<AbilitesPanel>();
  if (!abilitiesHolder) abilitiesHolder = TheWorld().FindObjectOfType<game::AbilitiesHolder>();
}

void AbilityUI::OnDestroy() {
  if (button) button->clickEvent.RemoveListeners(this);
}

void AbilityUI::InitAbility(std::vector<WeightedAbility>& previouslySelected) {
  // Undoes what an earlier tap left behind: the final icon showing and the button switched off.
  if (finalImage) finalImage->Owner().SetActive(false);
  if (button) button->SetInteractable(true);
  if (!abilitiesHolder) abilitiesHolder = TheWorld().FindObjectOfType<game::AbilitiesHolder>();
  const std::vector<Ref<AbilityData>> shuffled = game::ShuffleAbilities(game::ListedAbilities());
  selectedAbility = nullptr;
  // Every place is drawn, even without an image to show it, because selectedAbility is overwritten
  // each round and the last draw is the one kept. Only that draw is given the earlier slots'
  // picks.
  for (int32_t i = 0; i < abilitiesCount; ++i) {
    const bool last = i == abilitiesCount - 1;
    selectedAbility = game::PickWeightedAbility(shuffled, last ? &previouslySelected : nullptr,
                                                abilitiesHolder.Get());
    const size_t index = static_cast<size_t>(i);
    if (index >= abilityImages.size() || !abilityImages[index]) continue;
    // An empty reel place when nothing could be drawn.
    abilityImages[index]->SetSprite(selectedAbility ? selectedAbility->icon : nullptr);
    ScreenTweens::SetAlpha(*abilityImages[index], selectedAbility ? 1.0f : 0.0f);
  }
  // Added after the loop, so this slot's own draw sees only the picks of the slots before it.
  previouslySelected.push_back(WeightedAbility{selectedAbility, 0.5f});
  if (abilitiesContainer) {
    glm::vec2 at = abilitiesContainer->AnchoredPosition();
    abilitiesContainer->SetAnchoredPosition({at.x, 0});
  }
}

void AbilityUI::LaunchTween(bool delay) {
  // Name and level stay transparent while the reel runs; OnReelStopped fades them in.
  if (abilityNameTxt) ScreenTweens::SetAlpha(*abilityNameTxt, 0);
  if (abilityLevelUiText && abilityLevelUiText->levelText)
    ScreenTweens::SetAlpha(*abilityLevelUiText->levelText, 0);
  // Without a reel there is nothing to wait for: the pick is revealed at once and `delay` has no
  // effect.
  if (!abilitiesContainer) {
    OnReelStopped();
    return;
  }
  const glm::vec2 rest{abilitiesContainer->AnchoredPosition().x, 0};
  // With 10 places of 100 the reel jumps to y = 900, which puts image 0 in the window, and runs
  // back to 0, where the last image, the slot's pick, fills it.
  abilitiesContainer->SetAnchoredPosition(
      rest + glm::vec2(0, ReelStep() * static_cast<float>(abilitiesCount - 1)));
  const Ref<AbilityUI> self(this);
  ScreenTweens::MoveTo(abilitiesContainer, rest, 1)
      .SetDelay(delay ? 0.5f : 0.0f)
      .OnComplete([self] {
        if (self) self->OnReelStopped();
      });
}

void AbilityUI::OnReelStopped() {
  if (!selectedAbility) {
    if (abilityNameTxt) abilityNameTxt->SetText("");
    return;
  }
  if (abilityNameTxt) {
    abilityNameTxt->SetText(selectedAbility->name);
    ScreenTweens::FadeTo(Ref<Graphic>(abilityNameTxt), 1, 0.2f);
  }
  // TryDisplay both writes the text and tells whether there is a level to show; for an ability not
  // yet taken the level keeps the zero alpha from LaunchTween. The 0.2 delay equals the length of
  // the name's fade, so the level follows the name.
  if (abilityLevelUiText && abilityLevelUiText->TryDisplay(selectedAbility, 1) &&
      abilityLevelUiText->levelText)
    ScreenTweens::FadeTo(Ref<Graphic>(abilityLevelUiText->levelText), 1, 0.2f).SetDelay(0.2f);
}

void AbilityUI::OnClick() {
  if (!selectedAbility) return;
  // Local copies keep the delayed effect on the tapped ability, even if the slot is drawn again
  // before it runs.
  const Ref<AbilityData> ability = selectedAbility;
  const Ref<game::AbilitiesHolder> holder = abilitiesHolder;
  CoroutineHelper::ExecuteAfter(
      [ability, holder] {
        if (ability && holder) ability->Apply(*holder);
      },
      1);
  Engine::Current().Logger().Warning("Apply ability: " + ability->name);
  // With a final image the panel hides when the pulse ends; without one it hides at once.
  if (finalImage) {
    finalImage->Owner().SetActive(true);
    finalImage->SetSprite(ability->icon);
    const Ref<Transform> target(finalImage->GetTransform());
    const Ref<AbilitesPanel> panel = abilitesPanel;
    // Back to full size first, so an interrupted pulse cannot leave its scale behind.
    target->SetLocalScale(glm::vec3(1));
    ScreenTweens::Pulse(target, glm::vec3(1), 1.1f, 0.1f, 0.1f, 2).OnComplete([panel] {
      if (panel) panel->Hide();
    });
  } else if (abilitesPanel) {
    abilitesPanel->Hide();
  }
  // Raised at the tap: listeners run while the ability's effect is still waiting out its delay.
  OnAbilityPicked().Raise(ability);
  // Stays off until the next InitAbility, so this slot's draw is taken once.
  if (button) button->SetInteractable(false);
}

void AbilitesPanel::Describe(TypeBuilder<AbilitesPanel>& type) {
  type.Named("UI.AbilitesPanel")
      .Base<Component>()
      .Mark(IOCExpose{})
      .Field("abilityXpLevelManager", &AbilitesPanel::abilityXpLevelManager, Dependency{})
      .Field("gameManager", &AbilitesPanel::gameManager, Dependency{})
      .Method("Hide", &AbilitesPanel::Hide);
}

void AbilitesPanel::OnCreate() {
  panelAnimator = GetComponent<PanelAnimator>();
  // The order of this list decides which slot draws first and how the reels are staggered.
  abilitiesUI = Owner().GetComponentsInChildren<AbilityUI>(true);
  AbilityUI::OnAbilityPicked().Add(this, &AbilitesPanel::OnAbilityPicked);
}

void AbilitesPanel::OnFirstFrame() {
  if (!abilityXpLevelManager)
    abilityXpLevelManager = TheWorld().FindObjectOfType<game::AbilityXpLevelManager>();
  if (!gameManager) gameManager = TheWorld().FindObjectOfType<GameManager>();
  // Has to follow the lookups above: a manager that is still null here is not subscribed to later.
  if (abilityXpLevelManager) {
    abilityXpLevelManager->levelPassedEvent.Add(this, &AbilitesPanel::OnLevelPassed);
    abilityXpLevelManager->waveCoinsCollectedEvent.Add(this, &AbilitesPanel::OnWaveCoinsCollected);
  }
  if (panelAnimator) panelAnimator->stateEnteredEvent.Add(this, &AbilitesPanel::OnStateEntered);
}

void AbilitesPanel::OnDestroy() {
  if (Engine::Current().IsQuitting()) return;
  // The pick event is not owned by the panel, so an entry left in it could call a panel that is
  // gone.
  AbilityUI::OnAbilityPicked().RemoveAll(this);
  if (abilityXpLevelManager) {
    abilityXpLevelManager->levelPassedEvent.RemoveAll(this);
    abilityXpLevelManager->waveCoinsCollectedEvent.RemoveAll(this);
  }
  if (panelAnimator) panelAnimator->stateEnteredEvent.RemoveAll(this);
}

void AbilitesPanel::OnLevelPassed(game::AbilityXpLevelManager::CoinsLevelUp levelUp) {
  (void)levelUp;
  // Each event counts as one choice whatever it carries; levels passed outside PLAYING earn none.
  if (gameManager && gameManager->State() == GameManager::GAME_STATE::PLAYING) ++pendingCount;
}

void AbilitesPanel::ShowLevelUpMessage() {
  if (Ref<JumpingPanel> jumping = JumpingPanel::Instance())
    jumping->DisplayMessage(Messages::LevelUp);
}

void AbilitesPanel::OnWaveCoinsCollected() {
  // `displayed` stays true through a chain of choices, so coins collected meanwhile do not open a
  // second one on top.
  if (displayed || pendingCount <= 0) return;
  --pendingCount;
  ShowLevelUpMessage();
  DisplayAbilityPanel(true);
}

void AbilitesPanel::DisplayAbilityPanel(bool delayedIntro) {
  displayed = true;
  // One list per opening: the first slot receives it empty, the third sees the picks of the first
  // two. Only this loop uses it, so the delayed launches do not depend on its lifetime.
  std::vector<WeightedAbility> shown;
  for (size_t i = 0; i < abilitiesUI.size(); ++i) {
    const Ref<AbilityUI> slot = abilitiesUI[i];
    if (!slot) continue;
    slot->InitAbility(shown);
    // Launches are 0.1 apart by list position, so index 2 starts at 0.2. A null slot still uses up
    // its place.
    CoroutineHelper::ExecuteAfter(
        [slot, delayedIntro] {
          if (slot) slot->LaunchTween(delayedIntro);
        },
        static_cast<float>(i) * 0.1f);
  }
  if (!panelAnimator) return;
  if (!delayedIntro) {
    panelAnimator->Intro();
    return;
  }
  const Ref<PanelAnimator> animator = panelAnimator;
  // The first reel starts moving at 0.5 and the intro at 1, so the reel is already turning when
  // the panel comes in.
  CoroutineHelper::ExecuteAfter(
      [animator] {
        if (animator) animator->Intro();
      },
      1);
}

void AbilitesPanel::OnAbilityPicked(Ref<AbilityData> ability) {
  (void)ability;
  Engine::Current().Time().SetTimeScale(1);
  abilityPicked = true;
}

void AbilitesPanel::Hide() {
  // Only starts the closing; OnStateEntered does the rest when the animator reports the hidden
  // state.
  if (panelAnimator) panelAnimator->Outro();
  --pendingCount;
}

void AbilitesPanel::OnStateEntered(int stateHash) {
  if (stateHash == PanelAnimator::STATE_HIDDEN()) {
    // Only the end of an outro counts: the animator also starts in this state, the first time
    // the panel is switched on.
    if (!introSeen) return;
    introSeen = false;
    // `displayed` is left true here because the next choice opens right away; the wave completes
    // only when no choice follows.
    if (pendingCount > 0) {
      ShowLevelUpMessage();
      DisplayAbilityPanel(true);
      return;
    }
    displayed = false;
    if (abilityXpLevelManager) abilityXpLevelManager->CompleteWave();
  } else if (stateHash == PanelAnimator::STATE_INTRO()) {
    // Arms the hidden branch above for one outro.
    introSeen = true;
    abilityPicked = false;
  }
}

}  // namespace cf::screens
