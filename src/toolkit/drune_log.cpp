/*
 * Turns a composed message into one tagged line and decides when it is written. Warnings and
 * errors go to the engine's logger at once, on the calling thread. Plain messages must pass the
 * switches, so from another thread they are queued for the main thread and checked there. The
 * switches are loaded at the first check and kept per engine.
 */
#include "toolkit/drune_log.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "toolkit/console_tag_enabler_object.h"
#include "toolkit/main_thread_executor.h"

namespace cf {

namespace {

constexpr std::string_view kSwitchesResource = "Console/ConsoleTagEnablerObject";

// Indexed by the value of LogSource, so the order must follow the enumeration. A missing entry
// would compile and leave an empty tag at the end.
constexpr std::array<std::string_view, DruneLog::kSourceCount> kTags = {"abtesting",
                                                                        "ads",
                                                                        "analytics",
                                                                        "chestroom",
                                                                        "crosspromotion",
                                                                        "gdpr",
                                                                        "iap",
                                                                        "notifications",
                                                                        "patternmanager",
                                                                        "popupsmanager",
                                                                        "sequence",
                                                                        "drune",
                                                                        "shop",
                                                                        "web"};

/// The switches in use by one engine.
struct LogSwitchesState {
  Ref<ConsoleTagEnablerObject> switches;
};

std::string Line(std::string_view tag, std::string_view message) {
  return fmt::format("[{}]: {}", tag, message);
}

}  // namespace

std::string_view DruneLog::TagOf(LogSource source) {
  const auto index = static_cast<size_t>(source);
  // A negative value turns into a huge index in the cast, so one comparison covers both ends.
  return index < kTags.size() ? kTags[index] : std::string_view("unknown");
}

void DruneLog::LogError(const std::exception& error) {
  Write(LogType::Error, LogSource::Drune, {}, error.what());
}

void DruneLog::LogError(std::exception_ptr error) {
  // Tested first because rethrowing a null exception pointer is undefined.
  if (!error) return Write(LogType::Error, LogSource::Drune, {}, "null");
  try {
    // Rethrowing is how the type, and with it the message, is recovered from the pointer.
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    LogError(caught);
  } catch (...) {
    Write(LogType::Error, LogSource::Drune, {}, "unknown error");
  }
}

void DruneLog::Write(LogType type, LogSource source, std::string_view freeTag,
                     std::string message) {
  Engine* engine = Engine::TryCurrent();
  // With no engine there is no logger, and the message is dropped.
  if (!engine) return;
  const bool isCustomTag = !freeTag.empty();
  // Built before any queueing: the tag is only a view and may not outlive this call, while the
  // finished line can be moved into the queued action.
  std::string line = Line(isCustomTag ? freeTag : TagOf(source), message);
  switch (type) {
    case LogType::Error:
      engine->Logger().Error(line);
      return;
    case LogType::Warning:
      engine->Logger().Warning(line);
      return;
    case LogType::Log:
      break;
  }
  if (engine->IsMainThread()) {
    if (CheckIfTagIsEnabled(source, isCustomTag)) engine->Logger().Info(line);
    return;
  }
  MainThreadExecutor::ExecuteInUpdate([source, isCustomTag, line = std::move(line)] {
    // The switches are read when the queued action runs, so a change made after the message was
    // logged still counts.
    if (CheckIfTagIsEnabled(source, isCustomTag)) Engine::Current().Logger().Info(line);
  });
}

bool DruneLog::CheckIfTagIsEnabled(LogSource source, bool isCustomTag) {
  Ref<ConsoleTagEnablerObject> switches = GetConsoleTagEnablerObject();
  return isCustomTag ? switches->AreCustomTagsEnabled() : switches->IsTagEnabled(source);
}

Ref<ConsoleTagEnablerObject> DruneLog::GetConsoleTagEnablerObject() {
  Engine& engine = Engine::Current();
  if (!engine.IsMainThread())
    throw std::logic_error("the log switches are read on the main thread only");
  LogSwitchesState& state = engine.Static<LogSwitchesState>();
  // Later calls return here, so the resource is not read again, even after a failed load.
  if (state.switches) return state.switches;
  try {
    state.switches = Resources::Load<ConsoleTagEnablerObject>(kSwitchesResource);
  } catch (const std::exception& error) {
    engine.Logger().Error(
        fmt::format("the log switches cannot be read, so plain messages under a source are "
                    "dropped: {}",
                    error.what()));
  }
  // Reached after an exception and also when the load gives nothing. The new asset has no list, so
  // its first query fills in the defaults. Storing it lets switches changed at run time persist
  // for this engine.
  if (!state.switches) state.switches = engine.Static<Assets>().Create<ConsoleTagEnablerObject>();
  return state.switches;
}

}  // namespace cf
