#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/event.h"

namespace cf {

enum class LogLevel { Info, Warning, Error };

/// One line of the engine log, as its listeners receive it.
struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
  std::string stackTrace;  ///< Where it came from, when known (an object path, a routine).
};

/// The engine's log. Lines go to standard error (unless muted) and to every listener of
/// `messageReceived`, on the thread that logged them. Thread-safe.
class Log {
 public:
  void Info(std::string_view message, std::string_view stackTrace = {});
  void Warning(std::string_view message, std::string_view stackTrace = {});
  void Error(std::string_view message, std::string_view stackTrace = {});
  void Write(LogLevel level, std::string_view message, std::string_view stackTrace = {});

  /// Calls `listener` for every later line, on the thread that logged it, one line at a time.
  /// A listener that logs does not hear its own lines again.
  template <class O, class F>
  void AddListener(O* owner, F&& listener) {
    std::lock_guard lock(writing);
    messageReceived.Add(owner, std::forward<F>(listener));
  }
  void RemoveListeners(const void* owner) {
    std::lock_guard lock(writing);
    messageReceived.RemoveAll(owner);
  }

  /// Whether lines are also written to standard error.
  void SetEcho(bool echo) { this->echo = echo; }
  void SetMinimumEchoLevel(LogLevel level) { minimumEcho = level; }

  int64_t ErrorCount() const { return errors; }
  int64_t WarningCount() const { return warnings; }

 private:
  std::recursive_mutex writing;  ///< Keeps lines whole and listeners serial.
  Event<const LogEntry&> messageReceived;
  bool notifying = false;
  std::atomic<bool> echo = true;
  std::atomic<LogLevel> minimumEcho = LogLevel::Info;
  std::atomic<int64_t> errors = 0;
  std::atomic<int64_t> warnings = 0;
};

}  // namespace cf
