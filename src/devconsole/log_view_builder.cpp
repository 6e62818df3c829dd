/*
 * Keeps the latest log entries and shows them as rows. Entries arrive through a listener under a
 * lock, and a flag carries the news to the next frame, where the view asks for its rebuild.
 */
#include "devconsole/log_view_builder.h"

#include "devconsole/dev_console.h"
#include "engine/core/engine.h"

namespace cf {

LogViewBuilder::LogViewBuilder(Engine& owner) : engine(owner) {
  engine.Logger().AddListener(this, [this](const LogEntry& entry) { Hear(entry); });
}

LogViewBuilder::~LogViewBuilder() { engine.Logger().RemoveListeners(this); }

void LogViewBuilder::Hear(const LogEntry& entry) {
  std::lock_guard guard(lock);
  lines.push_back(entry);
  // The 301st line pushes out the oldest.
  if (lines.size() > kKeptLines) lines.pop_front();
  heard = true;
}

std::deque<LogEntry> LogViewBuilder::Lines() const {
  std::lock_guard guard(lock);
  return lines;
}

void LogViewBuilder::OnFrame() {
  // Reading and clearing the flag in one step means a line heard during the rebuild raises it
  // again for the next frame.
  if (heard.exchange(false)) MarkDirty();
}

void LogViewBuilder::RebuildView() {
  ClearView();
  Root().AddButton("Clear", [this] {
    {
      std::lock_guard guard(lock);
      lines.clear();
    }
    MarkDirty();
  });
  // Works on a copy, so the lock is not held while the rows are built.
  for (const LogEntry& entry : Lines()) {
    switch (entry.level) {
      case LogLevel::Info:
        Root().AddText(entry.message);
        break;
      case LogLevel::Warning:
        Root().AddText("<color=#ffcc55>" + entry.message + "</color>");
        break;
      case LogLevel::Error:
        Root().AddText("<color=#ff6655>" + entry.message + "</color>");
        break;
    }
  }
}

ShowLogCommand::ShowLogCommand(Engine& engine)
    : ConsoleCommand("Console/Log"), view(std::make_shared<LogViewBuilder>(engine)) {
  KeepConsoleOpen();
}

void ShowLogCommand::Execute(DevConsole& console) { console.PushView(view); }

}  // namespace cf
