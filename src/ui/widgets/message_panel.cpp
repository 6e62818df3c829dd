/*
 * Shows short messages on an animated panel, and lets many displayers share one such panel per
 * engine. A message sets the text and plays the intro after its delay; entering the idle state
 * then starts the wait for the outro. A stacked message that finds the animator playing is held
 * back until the hidden event shows it. One routine handle serves both the wait before the intro
 * and the wait before the outro, so starting either drops the other.
 */
#include "ui/widgets/message_panel.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "framework/coroutine_helper.h"
#include "startup/injection.h"

namespace cf {

void MessagePanel::PendingMessage::Describe(TypeBuilder<PendingMessage>& type) {
  type.Named("UI.MessagePanel.PendingMessage")
      .Field("message", &PendingMessage::message)
      .Field("delay", &PendingMessage::delay);
}

void MessagePanel::Describe(TypeBuilder<MessagePanel>& type) {
  type.Named("UI.MessagePanel")
      .Base<Component>()
      .Mark(IOCExpose{})
      .Field("messageTxt", &MessagePanel::messageTxt)
      .Field("duration", &MessagePanel::duration)
      .Method("HideMessage", &MessagePanel::HideMessage)
      .Method("UpdateMessage", &MessagePanel::UpdateMessage);
}

void MessagePanel::OnCreate() {
  panelAnimator = GetComponent<PanelAnimator>();
  if (!panelAnimator) return;
  panelAnimator->stateEnteredEvent.Add(this, &MessagePanel::OnStateEntered);
  panelAnimator->stateLeftEvent.Add(this, &MessagePanel::OnStateLeft);
}

void MessagePanel::OnDestroy() {
  if (!panelAnimator) return;
  panelAnimator->stateEnteredEvent.Remove(this, &MessagePanel::OnStateEntered);
  panelAnimator->stateLeftEvent.Remove(this, &MessagePanel::OnStateLeft);
  panelAnimator->hiddenEvent.Remove(this, &MessagePanel::OnHidden);
}

void MessagePanel::DisplayMessage(std::string message, float delay, bool stack) {
  if (stack && panelAnimator && panelAnimator->Playing()) {
    // There is one slot, not a queue: if B and then C arrive while A is playing, C replaces B and
    // B is never shown.
    pendingMessage = PendingMessage{std::move(message), delay};
    panelAnimator->hiddenEvent.AddOnce(this, &MessagePanel::OnHidden);
    return;
  }
  if (messageTxt) messageTxt->SetText(std::move(message));
  // A wait left from the message shown before would take this one out early.
  displayRoutine.Stop();
  // The callback holds the animator rather than this panel, and tests it when the wait ends, as it
  // may be gone by then.
  const Ref<PanelAnimator> animator = panelAnimator;
  displayRoutine = CoroutineHelper::ExecuteAfter(
      [animator] {
        if (animator) animator->Intro();
      },
      delay);
}

void MessagePanel::OnStateEntered(int stateHash) {
  // A negative duration starts no timer, so the message stays until something else plays the
  // outro, such as HideMessage.
  if (stateHash != PanelAnimator::STATE_IDLE() || duration < 0) return;
  displayRoutine.Stop();
  const Ref<PanelAnimator> animator = panelAnimator;
  displayRoutine = CoroutineHelper::ExecuteAfter(
      [animator] {
        if (animator) animator->Outro();
      },
      duration);
}

void MessagePanel::OnStateLeft(int stateHash) {
  if (stateHash == PanelAnimator::STATE_OUTRO()) panelHiddenEvent.Raise();
}

void MessagePanel::OnHidden() {
  panelAnimator->hiddenEvent.Remove(this, &MessagePanel::OnHidden);
  if (!pendingMessage) return;
  // The slot is emptied before the call, because DisplayMessage fills it again if the animator is
  // already playing. Clearing it afterwards would lose that message.
  PendingMessage next = std::move(*pendingMessage);
  pendingMessage.reset();
  DisplayMessage(std::move(next.message), next.delay, true);
}

void MessagePanel::HideMessage() {
  // The wait is stopped first, or an intro still to come would bring the panel back after this
  // outro.
  if (displayRoutine.IsRunning()) displayRoutine.Stop();
  if (panelAnimator) panelAnimator->Outro();
}

void MessagePanel::UpdateMessage(std::string message) {
  if (messageTxt) messageTxt->SetText(std::move(message));
}

void JumpingPanel::Describe(TypeBuilder<JumpingPanel>& type) {
  type.Named("UI.JumpingPanel").Base<Component>();
}

void JumpingPanel::OnCreate() {
  messagePanel = GetComponent<MessagePanel>();
  CreateInstance();
}

void JumpingPanel::DisplayMessage(std::string message) {
  if (messagePanel) messagePanel->DisplayMessage(std::move(message), 0, true);
}

namespace {
struct SharedMessagePanel {
  Ref<MessagePanel> jumpingPanel;
};
}  // namespace

void JumpingDisplayer::Describe(TypeBuilder<JumpingDisplayer>& type) {
  type.Named("UI.JumpingDisplayer")
      .Base<Component>()
      .Field("jumpingTemplate", &JumpingDisplayer::jumpingTemplate);
}

void JumpingDisplayer::OnCreate() { canvas = Owner().GetComponentInParent<Canvas>(); }

Ref<MessagePanel> JumpingDisplayer::SharedPanel() {
  return Engine::Current().Static<SharedMessagePanel>().jumpingPanel;
}

void JumpingDisplayer::Display(std::string message) {
  // This is a reference to the engine's shared slot, so the panel made below is kept for every
  // displayer. With a local copy each call would make another panel.
  Ref<MessagePanel>& shared = Engine::Current().Static<SharedMessagePanel>().jumpingPanel;
  if (!shared) {
    if (!jumpingTemplate || !jumpingTemplate->Root())
      throw std::logic_error("JumpingDisplayer on " + Owner().Path() + " has no message template");
    Ref<MessagePanel> prototype = jumpingTemplate->Root()->GetComponent<MessagePanel>();
    if (!prototype)
      throw std::logic_error("the message template " + jumpingTemplate->Name() +
                             " has no MessagePanel at its root");
    // The panel goes under the canvas of the displayer that happens to make it, and later
    // displayers reuse it there. Without a canvas it is given no parent.
    shared = Framework::IOC::ComponentExtensions::Instantiate(
        *prototype, canvas ? canvas->OwnerRef()->TransformRef() : nullptr);
  }
  shared->DisplayMessage(std::move(message), 0, true);
}

}  // namespace cf
