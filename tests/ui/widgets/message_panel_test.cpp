/*
 * Follows messages on the panel through intro, stay and outro, and checks when the next one may
 * appear. The intro event records the text shown at that moment and the hidden event is counted,
 * so the tests see the order of messages as well as the final state. Times are real seconds
 * stepped in frames.
 */
#include "ui/widgets/message_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets_fixture.h"

namespace cf::test {
namespace {

/// The game's message panel template, its animator at rest in "Hidden".
struct MessagePanelTest : WidgetScene {
  MessagePanelTest() {
    Ref<SceneObject> object = Place("templates/ui/message_panel");
    panel = object->GetComponent<MessagePanel>();
    animator = object->GetComponent<PanelAnimator>();
    animator->introEvent.Add(this, [this] { intros.push_back(panel->messageTxt->GetText()); });
    panel->panelHiddenEvent.Add(this, [this] { ++hidden; });
    // Gives the panel the frame in which it switches itself off, the state the tests start from.
    Frame();
  }
  bool Shown() const { return panel->Owner().IsActiveSelf(); }

  Ref<MessagePanel> panel;
  Ref<PanelAnimator> animator;
  std::vector<std::string> intros;
  int hidden = 0;
};

TEST_F(MessagePanelTest, AMessageHidesHalfASecondOfRealTimeAfterItSettledAlsoInSlowMotion) {
  ASSERT_FALSE(Shown()) << "a panel whose animator starts hidden switches itself off";
  for (float timeScale : {1.0f, 0.25f}) {
    // At a scale of 0.25 the 1.35 s run below are about 0.34 s of game time, so a panel timed by
    // game time would still be showing at the end.
    engine.Time().SetTimeScale(timeScale);
    intros.clear();
    hidden = 0;
    panel->DisplayMessage("Not enough coins!", 0, true);
    EXPECT_EQ(panel->messageTxt->GetText(), "Not enough coins!");
    Run(0.1f);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(animator->Playing());
    // The intro takes 0.3 s, then the message stays 0.5 s.
    Run(0.65f);
    EXPECT_TRUE(Shown()) << "at time scale " << timeScale;
    EXPECT_EQ(hidden, 0);
    Run(0.6f);
    EXPECT_FALSE(Shown()) << "at time scale " << timeScale;
    EXPECT_FALSE(animator->Playing());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(intros, std::vector<std::string>{"Not enough coins!"});
  }
}

TEST_F(MessagePanelTest, StackedMessagesWaitForTheOutroAndOnlyTheLastOneWaitingIsShown) {
  panel->DisplayMessage("First", 0, true);
  Run(0.5f);
  panel->DisplayMessage("Second", 0, true);
  // Takes the place of "Second", which therefore never reaches an intro. Both calls leave "First"
  // on the panel until it has hidden.
  panel->DisplayMessage("Third", 0.2f, true);
  EXPECT_EQ(panel->messageTxt->GetText(), "First");
  Run(0.6f);
  EXPECT_EQ(intros, std::vector<std::string>{"First"});
  Run(0.6f);  // the first hid, and the third waited its own 0.2 s
  EXPECT_EQ(intros, (std::vector<std::string>{"First", "Third"}));
  EXPECT_TRUE(Shown());
  Run(1.5f);
  EXPECT_FALSE(Shown());
  // Two hides for three messages: the replaced one was never shown, so it hides nothing.
  EXPECT_EQ(hidden, 2);
}

TEST_F(MessagePanelTest, WithoutADurationAMessageStaysUntilHiddenAndAnUnstackedOneReplacesIt) {
  // A negative duration turns the automatic hiding off; HideMessage is then what ends the message
  // here.
  panel->SetDuration(-1);
  panel->DisplayMessage("Boss incoming!", 0, true);
  Run(3);
  EXPECT_TRUE(Shown());
  panel->DisplayMessage("Wave cleared!", 0, false);
  EXPECT_EQ(panel->messageTxt->GetText(), "Wave cleared!");
  Run(1);
  EXPECT_TRUE(Shown());
  panel->HideMessage();
  Run(0.5f);
  EXPECT_FALSE(Shown());
  // Replacing the text in place did not count as a hide.
  EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace cf::test
