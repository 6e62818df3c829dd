/*
 * Moves a panel along with the game state and, through its button, moves the game state on. Each
 * state change, and the initialisation itself, compares the state with the panel's two;
 * `displayed` decides which of them counts. The button takes the opposite path: the outro starts
 * first, and the animator's event at its end sets the next state, or GoToNextState sets it at once
 * when there is no animator.
 */
#include "ui/screens/panel.h"

#include "framework/coroutine_helper.h"
#include "ui/widgets/panel_animator.h"

namespace cf {

void Panel::Describe(TypeBuilder<Panel>& type) {
  type.Named("UI.Panel")
      .Base<IOCBehaviour>()
      .Field("gameManager", &Panel::gameManager, Dependency{})
      .Field("actionButton", &Panel::actionButton)
      .Field("lookupState", &Panel::lookupState)
      .Field("nextState", &Panel::nextState)
      .Field("nextStateDelay", &Panel::nextStateDelay)
      .Method("CheckGameManagerState", &Panel::CheckGameManagerState)
      .Method("GoToNextState", &Panel::GoToNextState);
}

void Panel::DOInit() {
  panelAnimator = GetComponent<PanelAnimator>();
  if (gameManager) gameManager->stateChangedEvent.Add(this, &Panel::OnGameStateChanged);
  if (actionButton) actionButton->OnClick().AddListener(this, &Panel::OnActionButton);
  // The state may already be `lookupState` by now, and no event would report that.
  CheckGameManagerState();
}

void Panel::DoDestroy() {
  if (gameManager) gameManager->stateChangedEvent.Remove(this, &Panel::OnGameStateChanged);
  if (actionButton) actionButton->OnClick().RemoveListeners(this);
  if (panelAnimator) panelAnimator->stateLeftEvent.RemoveAll(this);
}

void Panel::CheckGameManagerState() {
  if (!gameManager) return;
  const GameManager::GAME_STATE state = gameManager->State();
  if (displayed) {
    // While the panel shows, only `nextState` closes it; any other state leaves it up.
    if (state == nextState) Outro();
  } else if (state == lookupState) {
    displayed = true;
    Intro();
  }
}

bool Panel::Intro() {
  if (panelAnimator) panelAnimator->Intro();
  introEvent.Raise(*this);
  return true;
}

bool Panel::Outro() {
  // Cleared before anything else, so the state change that follows finds the panel hidden and
  // plays no second outro.
  displayed = false;
  outroEvent.Raise(*this);
  if (!panelAnimator) return false;
  panelAnimator->stateLeftEvent.AddOnce(this, &Panel::OnAnimatorStateLeft);
  panelAnimator->Outro();
  return true;
}

void Panel::OnActionButton() {
  if (nextStateDelay <= 0) {
    GoToNextState();
    return;
  }
  const Ref<Panel> self(this);
  CoroutineHelper::ExecuteAfter(
      [self] {
        if (self) self->GoToNextState();
      },
      nextStateDelay);
}

void Panel::GoToNextState() {
  if (!gameManager || gameManager->State() != lookupState) return;
  if (!Outro()) gameManager->SetState(nextState);
}

void Panel::OnAnimatorStateLeft(int stateHash) {
  if (stateHash != PanelAnimator::STATE_OUTRO()) return;
  if (panelAnimator) panelAnimator->stateLeftEvent.Remove(this, &Panel::OnAnimatorStateLeft);
  // An outro started by the arrival of `nextState` ends here without setting anything.
  if (gameManager && gameManager->State() != nextState && gameManager->State() == lookupState)
    gameManager->SetState(nextState);
}

}  // namespace cf
