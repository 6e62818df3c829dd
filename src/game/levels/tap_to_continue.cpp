/*
 * Polls for a press each frame and lets it count only in the GameOver state once the results event
 * has come. OnResults sets the flag, and OnUpdate spends it on a single advance.
 */
#include "game/levels/tap_to_continue.h"

#include "engine/platform/input.h"
#include "game/game_over/game_over_manager.h"
#include "game/levels/level_manager.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"

namespace cf::game {

void TapToContinue::Describe(TypeBuilder<TapToContinue>& type) {
  type.Named("Game.TapToContinue")
      .Base<IOCBehaviour>()
      .Field("levelManager", &TapToContinue::levelManager, Dependency{})
      .Field("gameOverManager", &TapToContinue::gameOverManager, Dependency{});
}

void TapToContinue::DOInit() {
  gameOverManager->gameOverTriggeredEvent.AddOnce(this, &TapToContinue::OnResults);
}

void TapToContinue::DoDestroy() {
  if (gameOverManager) gameOverManager->gameOverTriggeredEvent.RemoveAll(this);
}

void TapToContinue::OnUpdate() {
  if (!Input::Of(Engine::Current()).WasPressed()) return;
  Ref<GameFlow> flow = GameFlow::Instance();
  const GameState* state = flow ? flow->CurrentState() : nullptr;
  if (!state) return;
  if (state->id == GameStates::GameOver && resultsReady) {
    // Cleared first, so another press while the flow is still in GameOver cannot raise the level
    // twice.
    resultsReady = false;
    // The next city must be chosen before the trigger sends the flow Home, which loads it.
    levelManager->IncrementLevel();
    flow->SetTrigger(GameFlowParameters::OnContinue);
  }
}

}  // namespace cf::game
