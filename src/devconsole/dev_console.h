#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "devconsole/console_command.h"
#include "devconsole/console_view.h"
#include "engine/core/engine.h"

namespace cf {

class ConsoleGui;

/// The staff console: a full-screen panel over the game that shows views on a stack, the home
/// view listing the registered commands by category. The backquote key or a tap with three
/// fingers opens and closes it, once staff are let in (`SetAllowed`) and only in builds that
/// have it: a store install never opens it. While it is open it holds the input, so the game
/// beneath hears no taps or keys. What a keyboard types outside the view's inputs goes to the
/// command line at the panel's foot, which uses the view's rows by name (RunConsoleLine).
/// Reached as `DevConsole::Of(engine)`; main thread.
class DevConsole {
 public:
  explicit DevConsole(Engine& engine);
  ~DevConsole();
  DevConsole(const DevConsole&) = delete;
  DevConsole& operator=(const DevConsole&) = delete;

  static DevConsole& Of(Engine& engine) { return engine.Static<DevConsole>(); }

  /// Whether this build has the console: every install but a store one.
  bool IsAvailable() const;
  /// Lets staff open the console, or not; letting them out closes it.
  void SetAllowed(bool allowed);
  bool IsAllowed() const { return allowed; }

  /// Opens the console when it is available and allowed; false when it is not.
  bool Open();
  void Close();
  bool IsOpen() const { return open; }

  /// Adds a command to the home view; a command of the same name is replaced.
  void RegisterCommand(std::unique_ptr<ConsoleCommand> command);
  ConsoleCommand* FindCommand(std::string_view name) const;
  /// Runs a command as choosing it does: the console then closes unless the command keeps it
  /// open. What the command throws is logged.
  void RunCommand(ConsoleCommand& command);

  /// Runs a line of the command line on the view shown (see RunConsoleLine); what it throws is
  /// logged.
  void RunLine(std::string_view line);

  /// Shows `view` over the current one; it is rebuilt before it is drawn.
  void PushView(std::shared_ptr<ViewBuilder> view);
  /// Goes back to the view below; the home view stays.
  void PopView();
  ViewBuilder& CurrentView() const { return *views.back(); }
  size_t ViewCount() const { return views.size(); }

 private:
  void Frame();
  void HandleToggles();

  Engine& engine;
  std::unique_ptr<ConsoleGui> gui;
  std::vector<std::unique_ptr<ConsoleCommand>> commands;
  std::vector<std::shared_ptr<ViewBuilder>> views;  ///< The home view first.
  bool allowed = false;
  bool open = false;
};

}  // namespace cf
