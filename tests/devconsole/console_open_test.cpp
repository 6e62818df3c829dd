/*
 * Checks who can open the developer console, what shuts it and what the game hears meanwhile, by
 * feeding keys and taps to a ConsoleFixture. The ConsoleDisplayer passes on staff status: a login
 * or a call to Enable changes it, and the console then opens or refuses. Taps by label need a
 * stepped frame after the view opens, because they aim at laid-out items.
 */
#include <gtest/gtest.h>

#include "console_fixture.h"

namespace cf {
namespace {

using test::ConsoleFixture;

constexpr glm::vec2 kMiddle{540, 960};

TEST(DevConsole, OpensOnBackquoteOrAThreeFingerTapOnStaffDevicesOfBuildsThatHaveIt) {
  const struct {
    InstallMode mode;
    const char* login;  ///< A user who logs in after the start; null for none.
    bool opens;
  } cases[] = {
      {InstallMode::DeveloperBuild, nullptr, true}, {InstallMode::Adhoc, nullptr, true},
      {InstallMode::Enterprise, nullptr, false},     // no staff device
      {InstallMode::Enterprise, "player-7", false},  // nor a staff account
      {InstallMode::Enterprise, "STAFF-ONE", true},  // a staff account lets it open
      {InstallMode::Store, nullptr, false},          // a store install never has it...
      {InstallMode::Store, "STAFF-ONE", false},      // ...not even for staff
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << (c.login ? c.login : ""));
    ConsoleFixture f(c.mode, {"STAFF-ONE"});
    Ref<ConsoleDisplayer> displayer = f.AddSwitch();
    // The login comes after the switch exists, so on an enterprise install the console must go
    // from refusing to opening while the engine runs.
    if (c.login) displayer->OnUserLoggedIn(c.login);

    f.PressKey(Key::Backquote);
    EXPECT_EQ(f.console.IsOpen(), c.opens);
    // The second press shuts an open console and must not open a refused one, so the pair of taps
    // below starts from a shut console either way.
    f.PressKey(Key::Backquote);
    EXPECT_FALSE(f.console.IsOpen());

    f.Tap(kMiddle, 3);
    EXPECT_EQ(f.console.IsOpen(), c.opens);
    f.Tap(kMiddle, 3);
    EXPECT_FALSE(f.console.IsOpen());
  }
}

TEST(DevConsole, OneOrTwoFingersAndOtherKeysLeaveItShut) {
  ConsoleFixture f;
  f.AddSwitch();
  f.Tap(kMiddle, 1);
  f.Tap(kMiddle, 2);
  f.PressKey(Key::Enter);
  f.Type("`");  // the character alone, without its key, is text
  EXPECT_FALSE(f.console.IsOpen());
}

TEST(DevConsole, WhileOpenTheGameHearsNoTapsOrKeys) {
  ConsoleFixture f;
  f.AddSwitch();
  f.PressKey(Key::Backquote);
  ASSERT_TRUE(f.console.IsOpen());
  f.input.QueueDown(kMiddle);
  f.input.QueueKey(Key::Enter, true);
  f.engine.StepFrames(1);
  EXPECT_FALSE(f.input.WasPressed());
  EXPECT_FALSE(f.input.WasKeyPressed(Key::Enter));
  // Lifting the finger before the console shuts makes the next touch a new press. That touch is
  // heard, which shows that the silence above came from the open console and not from the queued
  // input.
  f.input.QueueUp(kMiddle);
  f.engine.StepFrames(1);
  f.PressKey(Key::Backquote);
  ASSERT_FALSE(f.console.IsOpen());
  f.input.QueueDown(kMiddle);
  f.engine.StepFrames(1);
  EXPECT_TRUE(f.input.WasPressed());
}

TEST(ConsoleDisplayer, TellsAtCreationAndAtEachLoginWhetherTheUserIsStaff) {
  ConsoleFixture f(InstallMode::Store, {"STAFF-ONE"});
  Ref<SceneObject> object = f.world.CreateObject("Switch");
  // The object stays inactive until the listener is attached; otherwise the first event, false
  // while nobody has logged in, would be raised unheard.
  object->SetActive(false);
  Ref<ConsoleDisplayer> displayer = object->AddComponent<ConsoleDisplayer>();
  std::vector<bool> raised;
  displayer->OnActivateConsoleEvent.AddListener(&raised,
                                                [&raised](bool on) { raised.push_back(on); });
  object->SetActive(true);
  displayer->OnUserLoggedIn("STAFF-ONE");
  displayer->OnUserLoggedIn("player-7");
  EXPECT_EQ(raised, (std::vector<bool>{false, true, false}));
}

TEST(DevConsole, LettingStaffOutClosesItAndACommandClosesItUnlessItKeepsItOpen) {
  ConsoleFixture f;
  Ref<ConsoleDisplayer> displayer = f.AddSwitch();
  ASSERT_TRUE(f.console.Open());
  displayer->Enable(false);
  EXPECT_FALSE(f.console.IsOpen());
  EXPECT_FALSE(f.console.Open());

  displayer->Enable(true);
  struct Once : ConsoleCommand {
    Once() : ConsoleCommand("Test/Once") {}
    void Execute(DevConsole&) override { ++runs; }
    int runs = 0;
  };
  auto command = std::make_unique<Once>();
  // Moving the unique_ptr hands over ownership but leaves the command at its address, so this
  // reference still reads the count afterwards.
  Once& once = *command;
  f.console.RegisterCommand(std::move(command));
  ASSERT_TRUE(f.console.Open());
  f.engine.StepFrames(1);  // lays out the home view
  f.Tap("Once");
  EXPECT_EQ(once.runs, 1);
  EXPECT_FALSE(f.console.IsOpen());
}

}  // namespace
}  // namespace cf
