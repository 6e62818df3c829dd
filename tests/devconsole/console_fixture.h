#pragma once

// An engine with the staff console on a stepped clock, and a finger and keys to use it: the
// console lays itself out with no GPU, so a test taps the rows where they were laid out.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "devconsole/console_displayer.h"
#include "devconsole/console_switch.h"
#include "devconsole/dev_console.h"
#include "devconsole/register_types.h"
#include "engine/platform/input.h"
#include "engine/scene/register_types.h"
#include "engine/scene/world.h"
#include "startup/register_types.h"
#include "support/temp_dir.h"

namespace cf::test {

class ConsoleFixture {
 public:
  explicit ConsoleFixture(InstallMode mode = InstallMode::DeveloperBuild,
                          std::vector<std::string> staff = {})
      : engine({.assetsFolder = assets.Path(), .device = {.installMode = mode}, .echoLog = false}) {
    scene::RegisterTypes(engine.Types());
    startup::RegisterStartup(engine, {.staffAccounts = std::move(staff)});
    devconsole::RegisterConsole(engine);
  }

  /// The switch as the program wires it: the staff check lets the console open, or not.
  Ref<ConsoleDisplayer> AddSwitch() {
    Ref<SceneObject> object = world.CreateObject("Staff console");
    world.DontDestroyOnLoad(*object);
    object->SetActive(false);
    Ref<ConsoleSwitch> toggle = object->AddComponent<ConsoleSwitch>();
    Ref<ConsoleDisplayer> displayer = object->AddComponent<ConsoleDisplayer>();
    displayer->OnActivateConsoleEvent.AddListener(toggle.Get(), &ConsoleSwitch::SetConsoleEnabled);
    object->SetActive(true);
    return displayer;
  }

  void PressKey(Key key) {
    input.QueueKey(key, true);
    engine.StepFrames(1);
    input.QueueKey(key, false);
    engine.StepFrames(1);
  }

  /// Fingers go down at `at` in one frame and up in the next.
  void Tap(glm::vec2 at, int fingers = 1) {
    for (int down = 1; down <= fingers; ++down) input.QueueDown(at, down);
    engine.StepFrames(1);
    for (int left = fingers - 1; left >= 0; --left) input.QueueUp(at, left);
    engine.StepFrames(1);
  }

  /// Taps the middle of a row of the view shown, where it was last laid out, and lets one more
  /// frame lay out what the tap brought.
  void Tap(std::string_view label) { Tap({}, label); }
  /// The same for a row below the category `within` (empty: anywhere).
  void Tap(std::string_view within, std::string_view label) {
    ViewItem* item = (within.empty() ? console.CurrentView().Root() : Row(within)).Find(label);
    ASSERT_NE(item, nullptr) << "no row " << label << " in " << console.CurrentView().Title();
    ASSERT_GT(item->drawnAt.width, 0) << label << " was not laid out";
    Tap(item->drawnAt.Center());
    engine.StepFrames(1);
  }

  void Type(std::string_view text) {
    input.QueueText(text);
    engine.StepFrames(1);
  }

  ViewItem& Row(std::string_view label) {
    ViewItem* item = console.CurrentView().Root().Find(label);
    if (!item) throw std::runtime_error("no row " + std::string(label));
    return *item;
  }

  TempDir assets;
  Engine engine;
  World& world = World::Of(engine);
  DevConsole& console = DevConsole::Of(engine);
  Input& input = Input::Of(engine);
};

}  // namespace cf::test
