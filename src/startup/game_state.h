#pragma once

#include "engine/core/event.h"
#include "engine/scene/world.h"
#include "startup/type_lookup.h"

namespace cf {

/// Holds the coarse state of the game and announces each change to the panels and run systems
/// that follow it. Runs after every other component of its scene (execution order 10000), so its
/// first frame announces the initial state to everyone who subscribed in their own.
class GameManager final : public Component, public ITypeLookable {
 public:
  enum class GAME_STATE {
    INTRO = 0,
    START_GAME = 1,
    PLAYING = 2,
    GAME_OVER = 3,
    GAME_OVER_WON = 4
  };
  static void Describe(TypeBuilder<GameManager>& type);
  static void DescribeEnums(TypeRegistry& types);

  GAME_STATE State() const { return state; }
  /// Raises stateLeftEvent(old) while the old state is still current, then
  /// stateChangedEvent(new); nothing when the state does not change.
  void SetState(GAME_STATE value);
  int Order() const override { return 0; }

  void DebugIntro() { SetState(GAME_STATE::INTRO); }
  void DebugStartGame() { SetState(GAME_STATE::START_GAME); }
  void DebugPlaying() { SetState(GAME_STATE::PLAYING); }
  void DebugLose() { SetState(GAME_STATE::GAME_OVER); }
  void DebugWin() { SetState(GAME_STATE::GAME_OVER_WON); }

  Event<GAME_STATE> stateChangedEvent;  ///< The new state.
  Event<GAME_STATE> stateLeftEvent;     ///< The state being left.
  Event<> pauseEvent;                   ///< The application lost focus.

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFocus(bool hasFocus) override;

 private:
  GAME_STATE state = GAME_STATE::INTRO;
};

}  // namespace cf
