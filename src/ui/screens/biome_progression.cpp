/*
 * Drives the row of pictograms for the current biome and the popup that offers travel to the next
 * city. A game over fills the row and marks each step by comparing its index with the biome's
 * currentLevel; NextLevelAnimation later reads the same value to move the selection on by one.
 * Both go through SetState, which turns a state into a single animator trigger. The popup works
 * apart from the row, but confirming it advances the level manager, so the row's two steps should
 * come before that to agree on which city was won.
 */
#include "ui/screens/biome_progression.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/animation/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/game_over/game_over_manager.h"
#include "game/levels/level_manager.h"

namespace cf {

void ProgressionStepPictoUi::Describe(TypeBuilder<ProgressionStepPictoUi>& type) {
  type.Named("UI.ProgressionStepPictoUi")
      .Base<Component>()
      .Field("animator", &ProgressionStepPictoUi::animator);
}

// The name is hashed on the first call and the id kept for later ones; the string has to match the
// animator's trigger exactly. The four getters below work the same way.
int ProgressionStepPictoUi::Locked() {
  static const int id = Animator::StringToHash("Locked");
  return id;
}
int ProgressionStepPictoUi::UnlockedNotSelected() {
  static const int id = Animator::StringToHash("UnlockedNotSelected");
  return id;
}
int ProgressionStepPictoUi::UnlockedSelected() {
  static const int id = Animator::StringToHash("UnlockedSelected");
  return id;
}
int ProgressionStepPictoUi::DoneNotSelected() {
  static const int id = Animator::StringToHash("DoneNotSelected");
  return id;
}
int ProgressionStepPictoUi::DoneSelected() {
  static const int id = Animator::StringToHash("DoneSelected");
  return id;
}

void ProgressionStepPictoUi::OnAuthor() { animator = GetComponent<Animator>(); }

// Covers an object whose animator was not filled in by OnAuthor; one already set is kept.
void ProgressionStepPictoUi::OnCreate() {
  if (!animator) animator = GetComponent<Animator>();
}

void ProgressionStepPictoUi::SetState(PICT_STATE state) {
  currentState = state;
  int trigger = 0;
  switch (state) {
    case PICT_STATE::LOCKED:
      trigger = Locked();
      break;
    case PICT_STATE::UNLOCKED_NOT_SELECTED:
      trigger = UnlockedNotSelected();
      break;
    case PICT_STATE::UNLOCKED_SELECTED:
      trigger = UnlockedSelected();
      break;
    case PICT_STATE::DONE_NOT_SELECTED:
      trigger = DoneNotSelected();
      break;
    case PICT_STATE::DONE_SELECTED:
      trigger = DoneSelected();
      break;
    default:
      throw std::out_of_range(
          fmt::format("{}: no pictogram state {}", LogName(), static_cast<int>(state)));
  }
  // Without an animator the state is still remembered, so CurrentState answers correctly though
  // nothing is drawn.
  if (!animator) return;
  // Only the latest state may lead: two set in one frame would otherwise both wait as triggers.
  for (int other :
       {Locked(), UnlockedNotSelected(), UnlockedSelected(), DoneNotSelected(), DoneSelected()})
    if (other != trigger) animator->ResetTrigger(other);
  animator->SetTrigger(trigger);
}

void BiomeProgressionUI::Describe(TypeBuilder<BiomeProgressionUI>& type) {
  type.Named("UI.BiomeProgressionUI")
      .Base<IOCBehaviour>()
      .Field("ProgressionStepPictoTemplate", &BiomeProgressionUI::ProgressionStepPictoTemplate)
      .Field("nextBiomeStepPicto", &BiomeProgressionUI::nextBiomeStepPicto)
      .Field("cityPictContainer", &BiomeProgressionUI::cityPictContainer)
      .Field("levelManager", &BiomeProgressionUI::levelManager, Dependency{})
      .Field("gameOverManager", &BiomeProgressionUI::gameOverManager, Dependency{})
      .Method("NextLevelAnimation", &BiomeProgressionUI::NextLevelAnimation);
}

// Null without a level manager or a current biome; callers then leave the row as it is.
Ref<game::BiomeData> BiomeProgressionUI::Biome() const {
  return levelManager ? levelManager->CurrentBiome() : nullptr;
}

void BiomeProgressionUI::DOInit() {
  if (gameOverManager)
    gameOverManager->gameOverTriggeredEvent.AddOnce(this, &BiomeProgressionUI::OnGameOver);
}

void BiomeProgressionUI::DoDestroy() {
  if (gameOverManager)
    gameOverManager->gameOverTriggeredEvent.Remove(this, &BiomeProgressionUI::OnGameOver);
}

// Adds only what is missing: with 3 steps present and a levelCount of 5 it creates "City 4" and
// "City 5", and a further call with 5 or less does nothing. The list index is the level index, so
// steps must be appended in order.
void BiomeProgressionUI::FillRow(int levelCount) {
  const Ref<SceneObject> prototype =
      ProgressionStepPictoTemplate ? ProgressionStepPictoTemplate->Root() : nullptr;
  if (!prototype || !cityPictContainer) return;
  World& world = World::Of(Engine::Current());
  while (static_cast<int>(progressionStepPictos.size()) < levelCount) {
    const Ref<SceneObject> copy = world.Instantiate(*prototype, cityPictContainer);
    const Ref<ProgressionStepPictoUi> picto =
        copy ? copy->GetComponent<ProgressionStepPictoUi>() : nullptr;
    // Has to leave the loop: skipping the copy would not grow the list, and the condition would
    // stay true forever.
    if (!picto) return;
    copy->SetName(fmt::format("City {}", progressionStepPictos.size() + 1));
    progressionStepPictos.push_back(picto);
  }
}

void BiomeProgressionUI::OnGameOver() {
  const Ref<game::BiomeData> biome = Biome();
  if (!biome) return;
  FillRow(biome->levelCount);
  // currentLevel is the zero-based index of the city just won. With 5 levels and a value of 2,
  // steps 0 and 1 become done, step 2 done and selected, and steps 3 and 4 unlocked but not
  // selected.
  const int won = biome->currentLevel;
  // Limited to the steps that exist, since FillRow can stop early and leave the row shorter than
  // the biome.
  const int count =
      std::min<int>(biome->levelCount, static_cast<int>(progressionStepPictos.size()));
  Log& log = Engine::Current().Logger();
  for (int i = 0; i < count; ++i) {
    const Ref<ProgressionStepPictoUi>& picto = progressionStepPictos[static_cast<size_t>(i)];
    if (!picto) continue;
    if (i < won) {
      picto->SetState(ProgressionStepPictoUi::PICT_STATE::DONE_NOT_SELECTED);
    } else if (i == won) {
      log.Info("picto state DONE_SELECTED " + picto->Owner().Path());
      picto->SetState(ProgressionStepPictoUi::PICT_STATE::DONE_SELECTED);
    } else {
      log.Info("picto state UNLOCKED_NOT_SELECTED " + picto->Owner().Path());
      picto->SetState(ProgressionStepPictoUi::PICT_STATE::UNLOCKED_NOT_SELECTED);
    }
  }
  // Takes back the selection that an earlier NextLevelAnimation may have given the next biome.
  if (nextBiomeStepPicto) nextBiomeStepPicto->SetState(ProgressionStepPictoUi::PICT_STATE::LOCKED);
}

void BiomeProgressionUI::NextLevelAnimation() {
  const Ref<game::BiomeData> biome = Biome();
  if (!biome) return;
  // Relies on currentLevel not having moved since OnGameOver. With 5 levels and a value of 2, step
  // 2 loses the selection and step 3 gains it; with a value of 4 there is no step 5, so the next
  // biome's pictogram is selected instead.
  const int won = biome->currentLevel;
  // Gives null outside the row, which may be short or still empty if no game over has filled it.
  const auto at = [this](int index) -> Ref<ProgressionStepPictoUi> {
    if (index < 0 || index >= static_cast<int>(progressionStepPictos.size())) return nullptr;
    return progressionStepPictos[static_cast<size_t>(index)];
  };
  if (Ref<ProgressionStepPictoUi> done = at(won))
    done->SetState(ProgressionStepPictoUi::PICT_STATE::DONE_NOT_SELECTED);
  if (won + 1 < biome->levelCount) {
    if (Ref<ProgressionStepPictoUi> next = at(won + 1))
      next->SetState(ProgressionStepPictoUi::PICT_STATE::UNLOCKED_SELECTED);
  } else if (nextBiomeStepPicto) {
    nextBiomeStepPicto->SetState(ProgressionStepPictoUi::PICT_STATE::UNLOCKED_SELECTED);
  }
}

void UnlockPopupUI::Describe(TypeBuilder<UnlockPopupUI>& type) {
  type.Named("UI.UnlockPopupUI")
      .Base<IOCBehaviour>()
      .Field("levelManager", &UnlockPopupUI::levelManager, Dependency{})
      .Field("cancelUnlockButton", &UnlockPopupUI::cancelUnlockButton)
      .Field("goUnlockButton", &UnlockPopupUI::goUnlockButton)
      .Field("newCityTitle", &UnlockPopupUI::newCityTitle)
      .Field("unlockPopup", &UnlockPopupUI::unlockPopup)
      .Method("Display", &UnlockPopupUI::Display)
      .Method("Disable", &UnlockPopupUI::Disable);
}

void UnlockPopupUI::OnAuthor() { unlockPopup = GetComponent<CanvasGroup>(); }

void UnlockPopupUI::DOInit() {
  if (!unlockPopup) unlockPopup = GetComponent<CanvasGroup>();
  if (goUnlockButton) goUnlockButton->clickEvent.AddListener(this, &UnlockPopupUI::OnUnlock);
  if (cancelUnlockButton)
    cancelUnlockButton->clickEvent.AddListener(this, &UnlockPopupUI::OnCancel);
}

// Takes back both subscriptions made in DOInit, so the buttons keep no listener of a popup that is
// gone.
void UnlockPopupUI::DoDestroy() {
  if (goUnlockButton) goUnlockButton->clickEvent.RemoveListeners(this);
  if (cancelUnlockButton) cancelUnlockButton->clickEvent.RemoveListeners(this);
}

void UnlockPopupUI::Display(bool reload) {
  reloadMainMenu = reload;
  // Opens the popup for one new answer; without this the presses after the first showing would be
  // ignored.
  answered = false;
  // Looked up at each showing, because a confirmed trip changes which city is next.
  const Ref<game::CityData> next = levelManager ? levelManager->NextLevel() : nullptr;
  if (newCityTitle)
    newCityTitle->SetText("Travel to " + (next ? next->cityName : std::string()) + "?");
  FadeTo(1, true);
}

void UnlockPopupUI::Disable() {
  if (!unlockPopup) return;
  // A fade still running would go on writing alpha after the reset below, and its completion could
  // make the hidden popup usable again. No event is raised here, so closing this way counts as
  // neither answer.
  Engine::Current().Static<TweenManager>().KillAll(unlockPopup.Id());
  unlockPopup->SetAlpha(0);
  unlockPopup->SetBlocksRaycasts(false);
  unlockPopup->SetInteractable(false);
}

void UnlockPopupUI::OnUnlock() {
  // Both buttons share this flag, so a cancel after a confirm, or the reverse, is ignored as well.
  if (answered) return;
  answered = true;
  // Done before the event is raised, so listeners of unlockEvent already find the level advanced.
  if (levelManager) levelManager->IncrementLevel();
  FadeTo(0, false);
  unlockEvent.Raise();
}

void UnlockPopupUI::OnCancel() {
  if (answered) return;
  answered = true;
  // The level stays as it was; only the fade and the event tell that the popup was answered.
  FadeTo(0, false);
  cancelEvent.Raise();
}

// Shared by showing (alpha 1, usable) and closing (alpha 0, not usable). The tween reads the
// group's present alpha, so closing halfway through a fade-in goes on from there without a jump.
void UnlockPopupUI::FadeTo(float alpha, bool usable) {
  if (!unlockPopup) return;
  const Ref<CanvasGroup> group = unlockPopup;
  TweenManager& tweens = Engine::Current().Static<TweenManager>();
  // Fades are filed under the group's id, so the new one replaces the old. Otherwise two would
  // write alpha at once, and a finished fade-in could return touches to a popup that is closing.
  tweens.KillAll(group.Id());
  // Not usable while it fades, in either direction.
  group->SetBlocksRaycasts(false);
  group->SetInteractable(false);
  tweens
      .To<float>(
          group.Id(), [group] { return group->Alpha(); },
          [group](float value) { group->SetAlpha(value); }, alpha, kFadeSeconds)
      .OnComplete([group, usable] {
        // Touches come back only at the end of a fade-in; the group may have gone by then, hence
        // the check.
        if (!group) return;
        group->SetBlocksRaycasts(usable);
        group->SetInteractable(usable);
      });
}

}  // namespace cf
