/*
 * Keeps the game's coarse state and tells listeners about it. On creation the manager registers
 * itself for lookup by type; on its first frame it announces the state it starts in, and from then
 * on SetState announces each real change. Losing application focus raises a separate event and
 * leaves the state alone.
 */
#include "startup/game_state.h"

#include "startup/injection.h"

namespace cf {

void GameManager::Describe(TypeBuilder<GameManager>& type) {
  type.Named("Framework.GameManager")
      .Base<Component>()
      .Implements<ITypeLookable>()
      .Mark(IOCExpose{})
      .ExecutionOrder(10000)
      .Field("state", &GameManager::state)
      .Method("DebugIntro", &GameManager::DebugIntro)
      .Method("DebugStartGame", &GameManager::DebugStartGame)
      .Method("DebugPlaying", &GameManager::DebugPlaying)
      .Method("DebugLose", &GameManager::DebugLose)
      .Method("DebugWin", &GameManager::DebugWin);
}

void GameManager::DescribeEnums(TypeRegistry& types) {
  types.Enum<GAME_STATE>("Framework.GameManager.GAME_STATE")
      .Value("INTRO", GAME_STATE::INTRO)
      .Value("START_GAME", GAME_STATE::START_GAME)
      .Value("PLAYING", GAME_STATE::PLAYING)
      .Value("GAME_OVER", GAME_STATE::GAME_OVER)
      .Value("GAME_OVER_WON", GAME_STATE::GAME_OVER_WON);
}

void GameManager::SetState(GAME_STATE value) {
  if (value == state) return;
  if (stateLeftEvent.HasSubscribers()) stateLeftEvent.Raise(state);
  state = value;
  if (stateChangedEvent.HasSubscribers()) stateChangedEvent.Raise(value);
}

void GameManager::OnCreate() {
  // Without a lookup the manager still works, but is not registered.
  if (Ref<TypeLookup> lookup = TypeLookup::Instance()) lookup->Register<GameManager>(*this);
  Engine::Current().Time().SetTargetFrameRate(60);
}

void GameManager::OnFirstFrame() {
  // Raised directly, because SetState with the current state returns without telling anyone.
  if (stateChangedEvent.HasSubscribers()) stateChangedEvent.Raise(state);
}

void GameManager::OnFocus(bool hasFocus) {
  // Regaining focus raises nothing.
  if (!hasFocus && pauseEvent.HasSubscribers()) pauseEvent.Raise();
}

}  // namespace cf
