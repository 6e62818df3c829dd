#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace cf {

/// Drives a panel's animator: fires its intro and outro triggers, tells every state the animator
/// enters or leaves, and switches the panel off 0.1 s of real time after the animator has left
/// "Outro". The controller's states carry `AnimatorStateChange`, which reports to it.
class PanelAnimator final : public Component {
 public:
  static void Describe(TypeBuilder<PanelAnimator>& type);

  static constexpr const char* INTRO_TRIGGER = "Intro";
  static constexpr const char* OUTRO_TRIGGER = "Outro";
  static int STATE_INTRO();
  static int STATE_OUTRO();
  static int STATE_HIDDEN();
  static int STATE_IDLE();

  /// Switches the object on and plays the intro; cancels a pending switch-off.
  void Intro();
  /// Plays the outro; the rest follows from the animator leaving "Outro".
  void Outro();
  void ChangeState(int stateHash);
  void LeaveState(int stateHash);
  void ResetPlaying() { playing = false; }
  /// From Intro until the outro has finished.
  bool Playing() const { return playing; }

  Event<int> stateEnteredEvent;  ///< The state's short-name hash.
  Event<int> stateLeftEvent;
  Event<> hiddenEvent;  ///< The outro finished and the object was switched off.
  Event<> introEvent;
  Event<> outroEvent;

  std::string introTrigger = INTRO_TRIGGER;
  std::string outroTrigger = OUTRO_TRIGGER;
  bool autoDeactivate = true;
  Ref<Animator> animator;
  bool playing = false;
  RoutineHandle disableRoutine;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
};

/// Placed on the states of a panel's controller: forwards each entry and exit to the
/// `PanelAnimator` on the animator's object, and to the static events below.
class AnimatorStateChange final : public StateMachineBehaviour {
 public:
  static void Describe(TypeBuilder<AnimatorStateChange>& type);

  struct Events {
    Event<Animator&, int> stateEnteredEvent;
    Event<Animator&, int> stateLeftEvent;
  };
  /// This engine's events.
  static Events& Static();

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace cf
