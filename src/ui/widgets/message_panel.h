#pragma once

#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "startup/framework_singleton.h"
#include "ui/widgets/panel_animator.h"

namespace cf {

/// A short message on a panel that its `PanelAnimator` brings in, after an optional delay, and
/// takes out `duration` real seconds after it has settled in "Idle". While it shows, a stacked
/// message waits for the outro to end (a later one replaces it); an unstacked one changes the
/// text at once and plays the intro again.
class MessagePanel final : public Component {
 public:
  static void Describe(TypeBuilder<MessagePanel>& type);

  struct PendingMessage {
    static void Describe(TypeBuilder<PendingMessage>& type);
    std::string message;
    float delay = 0;  ///< Real seconds.
  };

  void DisplayMessage(std::string message, float delay, bool stack);
  void HideMessage();
  /// Sets the text without animating.
  void UpdateMessage(std::string message);
  float Duration() const { return duration; }
  void SetDuration(float seconds) { duration = seconds; }

  Event<> panelHiddenEvent;  ///< The animator left "Outro".
  Ref<Text> messageTxt;
  /// Real seconds the message stays once the panel is idle; negative: until hidden.
  float duration = 0.5f;
  Ref<PanelAnimator> panelAnimator;
  std::optional<PendingMessage> pendingMessage;
  RoutineHandle displayRoutine;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnStateEntered(int stateHash);
  void OnStateLeft(int stateHash);
  void OnHidden();
};

/// The scene's one shared message panel, as a framework singleton.
class JumpingPanel final : public Framework::Utils::Singleton<JumpingPanel> {
 public:
  static void Describe(TypeBuilder<JumpingPanel>& type);

  void DisplayMessage(std::string message);
  Ref<MessagePanel> Panel() const { return messagePanel; }

  Ref<MessagePanel> messagePanel;

 protected:
  void OnCreate() override;
};

/// Shows messages on one panel shared by every displayer, made from `jumpingTemplate` under the
/// displayer's canvas the first time one is needed (and again once that canvas went).
class JumpingDisplayer final : public Component {
 public:
  static void Describe(TypeBuilder<JumpingDisplayer>& type);

  void Display(std::string message);
  /// This engine's shared panel, or null.
  static Ref<MessagePanel> SharedPanel();

  Ref<Template> jumpingTemplate;  ///< Its root carries a MessagePanel.
  Ref<Canvas> canvas;

 protected:
  void OnCreate() override;
};

}  // namespace cf
