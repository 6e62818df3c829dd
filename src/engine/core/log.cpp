/*
 * Puts each line through one path, Write: count it, echo it to standard error if the settings
 * allow, then hand it to the listeners. The mutex is recursive because a listener may log during
 * its own call; that nested line goes no further than the echo.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace cf {

namespace {
const char* LevelWord(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}
}  // namespace

void Log::Info(std::string_view message, std::string_view stackTrace) {
  Write(LogLevel::Info, message, stackTrace);
}

void Log::Warning(std::string_view message, std::string_view stackTrace) {
  Write(LogLevel::Warning, message, stackTrace);
}

void Log::Error(std::string_view message, std::string_view stackTrace) {
  Write(LogLevel::Error, message, stackTrace);
}

void Log::Write(LogLevel level, std::string_view message, std::string_view stackTrace) {
  if (level == LogLevel::Error) ++errors;
  if (level == LogLevel::Warning) ++warnings;
  std::lock_guard lock(writing);
  if (echo && level >= minimumEcho) {
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelWord(level), static_cast<int>(message.size()),
                 message.data());
    if (!stackTrace.empty() && level != LogLevel::Info)
      std::fprintf(stderr, "  at %.*s\n", static_cast<int>(stackTrace.size()), stackTrace.data());
  }
  if (notifying) return;  // a listener's own line reaches standard error only
  // The assignment yields a reference to the member, so the flag is cleared even when a listener
  // throws.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{notifying = true};
  messageReceived.Raise(LogEntry{level, std::string(message), std::string(stackTrace)});
}

}  // namespace cf
