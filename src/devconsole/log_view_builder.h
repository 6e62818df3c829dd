#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "devconsole/console_command.h"
#include "devconsole/console_view.h"
#include "engine/core/log.h"

namespace cf {

class Engine;

/// The engine log's latest lines, newest last, warnings and errors coloured. It hears the log
/// from when it is made until it goes; lines may come from any thread.
class LogViewBuilder final : public ViewBuilder {
 public:
  static constexpr size_t kKeptLines = 300;

  explicit LogViewBuilder(Engine& engine);
  ~LogViewBuilder() override;

  std::string Title() const override { return "Log"; }
  void RebuildView() override;
  void OnFrame() override;

  /// The kept lines, oldest first.
  std::deque<LogEntry> Lines() const;

 private:
  void Hear(const LogEntry& entry);

  Engine& engine;
  mutable std::mutex lock;
  std::deque<LogEntry> lines;
  std::atomic<bool> heard = false;  ///< Lines came since the view was last built.
};

/// "Console/Log": shows the log view, which hears the log from when the command is made.
class ShowLogCommand final : public ConsoleCommand {
 public:
  explicit ShowLogCommand(Engine& engine);
  void Execute(DevConsole& console) override;

 private:
  std::shared_ptr<LogViewBuilder> view;
};

}  // namespace cf
