/*
 * Links a panel's animator to the code that waits for it. Intro and Outro set triggers; the
 * animator then changes state, and the AnimatorStateChange behaviours on its states call
 * ChangeState and LeaveState on the PanelAnimator beside it. Leaving "Outro" starts a short timer,
 * held in disableRoutine, that ends the showing and raises hiddenEvent. An Intro within that time
 * stops the timer, so the panel stays on.
 */
#include "ui/widgets/panel_animator.h"

#include "engine/scene/scene_object.h"
#include "framework/coroutine_helper.h"

namespace cf {

namespace {
/// Real seconds between the animator leaving "Outro" and the panel switching off.
constexpr float kDeactivateDelay = 0.1f;
}  // namespace

void PanelAnimator::Describe(TypeBuilder<PanelAnimator>& type) {
  type.Named("UI.PanelAnimator")
      .Base<Component>()
      .ExecutionOrder(1000)
      .Field("introTrigger", &PanelAnimator::introTrigger)
      .Field("outroTrigger", &PanelAnimator::outroTrigger)
      .Field("autoDeactivate", &PanelAnimator::autoDeactivate)
      .Method("Intro", &PanelAnimator::Intro)
      .Method("Outro", &PanelAnimator::Outro)
      .Method("ResetPlaying", &PanelAnimator::ResetPlaying);
}

// The hash is computed on the first call and kept. It is compared with shortNameHash, so the
// string must be the bare state name, without a layer path.
int PanelAnimator::STATE_INTRO() {
  static const int hash = Animator::StringToHash("Intro");
  return hash;
}
int PanelAnimator::STATE_OUTRO() {
  static const int hash = Animator::StringToHash("Outro");
  return hash;
}
int PanelAnimator::STATE_HIDDEN() {
  static const int hash = Animator::StringToHash("Hidden");
  return hash;
}
int PanelAnimator::STATE_IDLE() {
  static const int hash = Animator::StringToHash("Idle");
  return hash;
}

void PanelAnimator::OnCreate() { animator = GetComponent<Animator>(); }

// Switches off a panel that starts in "Hidden". If Intro ran before the first frame, playing is
// already true and the object stays on, even though the animator may still report "Hidden".
void PanelAnimator::OnFirstFrame() {
  if (!animator) return;
  const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  if (state.shortNameHash == STATE_HIDDEN() && !playing && autoDeactivate) Owner().SetActive(false);
}

void PanelAnimator::Intro() {
  Owner().SetActive(true);
  playing = true;
  // Without this, a timer left from the previous outro would switch the panel off during the new
  // intro.
  if (disableRoutine.IsRunning()) disableRoutine.Stop();
  disableRoutine = {};
  if (animator) animator->SetTrigger(introTrigger);
  introEvent.Raise();
}

void PanelAnimator::Outro() {
  if (animator) animator->SetTrigger(outroTrigger);
  outroEvent.Raise();
}

void PanelAnimator::ChangeState(int stateHash) { stateEnteredEvent.Raise(stateHash); }

// Listeners hear of the exit first; only "Outro" goes on to start the timer.
void PanelAnimator::LeaveState(int stateHash) {
  stateLeftEvent.Raise(stateHash);
  if (stateHash != STATE_OUTRO()) return;
  const Ref<PanelAnimator> self(this);
  disableRoutine = CoroutineHelper::ExecuteAfter(
      [self] {
        // The panel may be destroyed during the delay, so the reference is tested before use.
        if (!self) return;
        if (self->autoDeactivate) self->Owner().SetActive(false);
        self->playing = false;
        // Raised last, so listeners already see Playing() as false and may call Intro again.
        self->hiddenEvent.Raise();
      },
      kDeactivateDelay);
}

void AnimatorStateChange::Describe(TypeBuilder<AnimatorStateChange>& type) {
  type.Named("UI.AnimatorStateChange").Base<StateMachineBehaviour>();
}

AnimatorStateChange::Events& AnimatorStateChange::Static() {
  return Engine::Current().Static<Events>();
}

void AnimatorStateChange::OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int) {
  if (Ref<PanelAnimator> panel = animator.GetComponent<PanelAnimator>())
    panel->ChangeState(state.shortNameHash);
  Static().stateEnteredEvent.Raise(animator, state.shortNameHash);
}

void AnimatorStateChange::OnStateExit(Animator& animator, const AnimatorStateInfo& state, int) {
  if (Ref<PanelAnimator> panel = animator.GetComponent<PanelAnimator>())
    panel->LeaveState(state.shortNameHash);
  Static().stateLeftEvent.Raise(animator, state.shortNameHash);
}

}  // namespace cf
