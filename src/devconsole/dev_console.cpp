/*
 * Runs the staff console from three hooks into the engine: the toggles are read in the input
 * phase, the shown view is laid out in late update, and its geometry is drawn as an overlay. The
 * views form a stack whose bottom is the home view, built from the registered commands. Opening
 * takes the game's input and closing gives it back, so both go through `Open` and `Close` rather
 * than through the flag alone.
 */
#include "devconsole/dev_console.h"

#include <algorithm>
#include <string>

#include "devconsole/console_command_line.h"
#include "devconsole/console_gui.h"
#include "engine/platform/input.h"
#include "engine/render/render_system.h"

namespace cf {

namespace {

// After the game's late updates, so that views show this frame's values; drawn over the
// interface canvases.
constexpr int kFrameOrder = 1000;
// Once the frame's input is in, before anything reads it.
constexpr int kTogglesOrder = 10;
constexpr int kOverlayOrder = 5000;
constexpr int kTapFingers = 3;

/// The bottom of the stack: every command, under its category.
class HomeViewBuilder final : public ViewBuilder {
 public:
  // Keeps a reference to the console's own list, so commands registered later appear at the next
  // rebuild. The list must outlive the view.
  explicit HomeViewBuilder(const std::vector<std::unique_ptr<ConsoleCommand>>& commands)
      : commands(commands) {}

  std::string Title() const override { return "Staff console"; }

  void RebuildView() override {
    ClearView();
    for (const std::unique_ptr<ConsoleCommand>& command : commands) {
      ViewItem* parent = &Root();
      if (const std::string_view category = command->Category(); !category.empty()) {
        // Only top-level categories are compared, so the first command of a category creates it
        // and later ones join it. A command without a category puts its button straight under the
        // root.
        auto found =
            std::find_if(Root().children.begin(), Root().children.end(),
                         [&](const std::unique_ptr<ViewItem>& item) {
                           return item->kind == ViewItem::Kind::Category && item->label == category;
                         });
        parent = found != Root().children.end() ? found->get()
                                                : &Root().AddCategory(std::string(category));
      }
      ConsoleCommand* chosen = command.get();
      parent->AddButton(std::string(command->Label()), [this, chosen] {
        if (DevConsole* console = Console()) console->RunCommand(*chosen);
      });
    }
  }

 private:
  const std::vector<std::unique_ptr<ConsoleCommand>>& commands;
};

}  // namespace

DevConsole::DevConsole(Engine& owner) : engine(owner) {
  auto home = std::make_shared<HomeViewBuilder>(commands);
  home->SetConsole(this);
  views.push_back(std::move(home));
  engine.AddPhase(FramePhase::Input, kTogglesOrder, [this] { HandleToggles(); });
  engine.AddPhase(FramePhase::LateUpdate, kFrameOrder, [this] { Frame(); });
  RenderSystem::Of(engine).AddOverlay(kOverlayOrder, [this] {
    if (open && gui) gui->Draw();
  });
}

DevConsole::~DevConsole() = default;

bool DevConsole::IsAvailable() const { return engine.Device().installMode != InstallMode::Store; }

void DevConsole::SetAllowed(bool allow) {
  allowed = allow;
  if (!allowed) Close();
}

bool DevConsole::Open() {
  if (!IsAvailable() || !allowed) return false;
  // Made at the first opening and kept afterwards, so a console that is never opened costs no
  // layout context or font atlas.
  if (!gui) gui = std::make_unique<ConsoleGui>(engine);
  open = true;
  Input::Of(engine).SetCaptured(true);
  CurrentView().MarkDirty();
  return true;
}

void DevConsole::Close() {
  // The capture is released only if this console took it, as `SetAllowed(false)` also calls this
  // while the console is closed.
  if (open) Input::Of(engine).SetCaptured(false);
  open = false;
}

void DevConsole::RegisterCommand(std::unique_ptr<ConsoleCommand> command) {
  auto same = std::find_if(commands.begin(), commands.end(), [&](const auto& registered) {
    return registered->Name() == command->Name();
  });
  // A replacement takes the old command's place in the list, so the order of the buttons holds.
  // The home view's buttons point at the commands themselves, hence the rebuild asked for below.
  if (same != commands.end())
    *same = std::move(command);
  else
    commands.push_back(std::move(command));
  views.front()->MarkDirty();
}

ConsoleCommand* DevConsole::FindCommand(std::string_view name) const {
  for (const std::unique_ptr<ConsoleCommand>& command : commands)
    if (command->Name() == name) return command.get();
  return nullptr;
}

void DevConsole::RunCommand(ConsoleCommand& command) {
  try {
    command.Execute(*this);
  } catch (const std::exception& error) {
    engine.Logger().Error("Console: the command \"" + command.Name() +
                          "\" failed: " + error.what());
  }
  // Reached after a logged failure too, so a command that throws still closes the console unless
  // it keeps it open.
  if (!command.KeepsConsoleOpen()) Close();
}

void DevConsole::RunLine(std::string_view line) {
  try {
    RunConsoleLine(*this, line);
  } catch (const std::exception& error) {
    engine.Logger().Error(std::string("Console: ") + error.what());
  }
}

void DevConsole::PushView(std::shared_ptr<ViewBuilder> view) {
  view->SetConsole(this);
  view->MarkDirty();
  views.push_back(std::move(view));
}

void DevConsole::PopView() {
  // The home view is never popped, which keeps `views.back()` valid everywhere else.
  if (views.size() > 1) views.pop_back();
  CurrentView().MarkDirty();
}

void DevConsole::HandleToggles() {
  // An open console holds the input captured, so the toggle has to read the uncaptured state to be
  // able to close it again.
  const Input::State& input = Input::Of(engine).Uncaptured();
  // Judged at the release by the highest number of touches, so fingers need not land together: one
  // that goes up to three counts, two do not.
  const bool tapped = input.released && input.maxTouchCount >= kTapFingers;
  const bool backquote = std::any_of(
      input.keyChanges.begin(), input.keyChanges.end(),
      [](const Input::KeyChange& change) { return change.key == Key::Backquote && change.down; });
  if (!backquote && !tapped) return;
  if (open)
    Close();
  else
    Open();
}

void DevConsole::Frame() {
  if (!open) return;
  const std::shared_ptr<ViewBuilder> shown = views.back();  // kept while its handlers run
  const ConsoleGui::Outcome outcome = gui->Frame(*shown, views.size() > 1);
  // The line runs first, while the view it was typed under is still on top of the stack, unless a
  // row's handler has already pushed another.
  if (outcome.line) RunLine(*outcome.line);
  if (outcome.back) PopView();
  if (outcome.close) Close();
}

}  // namespace cf
