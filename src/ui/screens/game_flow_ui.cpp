/*
 * Drives the screen animator and the screens' touch blocking from the game flow's events. State
 * changes arrive through a subscription held while the component is enabled; the game-over state's
 * own entry event is found through the flow's graph, which may not be there at the first try.
 */
#include "ui/screens/game_flow_ui.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "startup/flow_buttons.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"

namespace cf {

void GameFlowUI::Describe(TypeBuilder<GameFlowUI>& type) {
  type.Named("UI.GameFlowUI")
      .Base<Component>()
      .Field("gameOverState", &GameFlowUI::gameOverState, GameStateField{})
      .Field("uiAnimator", &GameFlowUI::uiAnimator);
}

int GameFlowUI::ScreenHash() {
  static const int hash = Animator::StringToHash("Screen");
  return hash;
}

void GameFlowUI::OnEnable() {
  GameFlowEvents::AddOnGameStateChanged(this, &GameFlowUI::OnGameStateChanged);
  ListenToGameOver();
}

void GameFlowUI::OnFirstFrame() { ListenToGameOver(); }

void GameFlowUI::OnDisable() {
  GameFlowEvents::RemoveOnGameStateChanged(this, &GameFlowUI::OnGameStateChanged);
  // The shared pointer keeps the events alive until this removal. Resetting it afterwards lets the
  // next OnEnable subscribe again, because ListenToGameOver does nothing while it is set.
  if (gameOverEvents) gameOverEvents->onEnable.RemoveAll(this);
  gameOverEvents.reset();
}

void GameFlowUI::ListenToGameOver() {
  if (gameOverEvents) return;
  Ref<GameFlow> flow = GameFlow::Instance();
  Ref<GameFlowGraph> graph = flow ? flow->Graph() : nullptr;
  const GameState* state = graph ? graph->FindState(gameOverState) : nullptr;
  if (!state) return;  // the flow wakes later in its scene: tried again at the first frame
  gameOverEvents = state->events;
  gameOverEvents->onEnable.Add(this, [this] { OnGameOver(); });
}

void GameFlowUI::OnGameStateChanged(const GameState& current, const GameState& previous) {
  // Previous before current: if both are the same state, its screen still ends up receiving
  // touches.
  SetScreenBlocks(previous.id, false);
  SetScreenBlocks(current.id, true);
  if (uiAnimator) uiAnimator->SetInteger(ScreenHash(), current.id);
}

void GameFlowUI::OnGameOver() {
  Ref<GameFlow> flow = GameFlow::Instance();
  if (!flow || !uiAnimator) return;
  // The flow's parameter id and the animator's name hash are the same CRC-32.
  uiAnimator->SetBool(GameFlowParameters::HasWon, flow->GetBool(GameFlowParameters::HasWon));
}

void GameFlowUI::SetScreenBlocks(int stateId, bool blocks) {
  if (!uiAnimator) return;
  const Transform& screens = uiAnimator->Owner().GetTransform();
  // State 1 maps to child 0. An id of 0, or one past the last child, has no screen and is ignored.
  const int index = stateId - 1;
  if (index < 0 || index >= static_cast<int>(screens.ChildCount())) return;
  if (Ref<CanvasGroup> group =
          screens.Child(static_cast<size_t>(index))->Owner().GetComponent<CanvasGroup>())
    group->SetBlocksRaycasts(blocks);
}

}  // namespace cf
