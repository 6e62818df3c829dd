#pragma once

#include <string>
#include <string_view>

namespace cf {

class DevConsole;

/// A command of the staff console, listed by its name: "Category/Name" puts it under the
/// category "Category" of the console's home view.
class ConsoleCommand {
 public:
  explicit ConsoleCommand(std::string name) : name(std::move(name)) {}
  virtual ~ConsoleCommand() = default;

  const std::string& Name() const { return name; }
  /// The part of the name before the last "/" (empty for none).
  std::string_view Category() const;
  /// The part of the name after the last "/".
  std::string_view Label() const;

  /// Runs when the command is chosen in the console. Afterwards the console closes, unless the
  /// command asked it to stay open.
  virtual void Execute(DevConsole& console) = 0;

  /// Whether the console stays open after the command ran.
  bool KeepsConsoleOpen() const { return keepConsoleOpen; }

 protected:
  /// Keeps the console open after this command ran (a command that shows a view).
  void KeepConsoleOpen() { keepConsoleOpen = true; }

 private:
  std::string name;
  bool keepConsoleOpen = false;
};

}  // namespace cf
