#pragma once

#include "engine/animation/animator.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace cf {

/// The popup that warns that the game runs against another environment than production. Its
/// animator shows it on the trigger "Show" and hides it on "Close".
class EnvironmentCheckerBehaviour final : public Component {
 public:
  static void Describe(TypeBuilder<EnvironmentCheckerBehaviour>& type);

  /// Closes the popup on screen (EnvironmentChecker's): sets "Close", and destroys its object a
  /// second of game time later. Does nothing when there is none.
  void OnClose();

  Ref<Animator> animator;
};

/// The environment warning popup on screen. Main thread.
class EnvironmentChecker {
 public:
  /// The popup on screen, or null; whoever puts the popup up sets it.
  static Ref<EnvironmentCheckerBehaviour>& environmentCheckerBehaviour();

  /// Waits a second of real time, then shows the popup on screen (when there is one still).
  static Routine DisplayWarning();

 private:
  struct State {
    Ref<EnvironmentCheckerBehaviour> popup;
  };
};

}  // namespace cf
