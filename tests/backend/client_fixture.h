/*
 * Runs a client engine against an HTTP server in the same process, so a test can script replies,
 * read back what was posted and search what reached the disk. The constructor registers a
 * catch-all POST handler and starts the server before the engine, because the engine is given the
 * server's URL. A test then sets replies, wraps a promise, steps the engine until it has settled
 * and reads the value or the error.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/promise.h"
#include "engine/scene/world.h"
#include "persistence/register_types.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"
#include "toolkit/register_types.h"
#include "toolkit/workspace_settings.h"

namespace cf::test {

/// How a promise settled.
template <class T>
struct Settled {
  // Both callbacks hold this, so the object must stay in place until the promise has settled.
  explicit Settled(const Promise<T>& promise) {
    promise.Then([this](const T& got) { value = got; });
    promise.Catch([this](std::exception_ptr thrown) {
      try {
        std::rethrow_exception(thrown);
      } catch (const std::exception& caught) {
        error = caught.what();
      }
    });
  }
  bool Done() const { return value.has_value() || error.has_value(); }
  std::optional<T> value;
  std::optional<std::string> error;
};

/// A staff device's game on a data folder of its own, talking to a loopback back-end that
/// answers every POST with `reply` (or what `replies` holds for the path). Restart() ends the
/// engine and makes another on the same folder.
class ClientOnDisk : public ::testing::Test {
 protected:
  ClientOnDisk() {
    server.Routes().Post(".*", [this](const httplib::Request& request, httplib::Response& answer) {
      std::lock_guard hold(lock);
      // The path must match exactly; a path without an entry gets the default reply, a success
      // with empty data.
      const auto found = replies.find(request.path);
      answer.set_content(found != replies.end() ? found->second : reply, "application/json");
    });
    server.Start();
    Run();
  }

  void Run() {
    engine.emplace(EngineOptions{.dataFolder = data.Path(),
                                 .wallClock = [this] { return now.load(); },
                                 .device = {.uniqueIdentifier = "DEV42",
                                            .language = language,
                                            .installMode = InstallMode::DeveloperBuild},
                                 .echoLog = false});
    engine->Logger().AddListener(this,
                                 [this](const LogEntry& entry) { lines.push_back(entry.message); });
    toolkit::RegisterTypes(engine->Types());
    RegisterPersistence(*engine);
    World::Of(*engine).SetSceneSource([](World&, SceneId, const std::string&) {});
    WorkspaceSettings::SetBackendUrl(server.Url());
  }
  void Restart() {
    // The old engine goes first, so two never share the folder. The server, its recorded requests,
    // the replies, the clock and the log lines carry over, so counts after a restart include what
    // came before it.
    engine.reset();
    Run();
  }
  void Reply(const std::string& path, std::string text) {
    std::lock_guard hold(lock);
    replies[path] = std::move(text);
  }
  template <class T>
  void Await(const Settled<T>& settled) {
    // A failed assertion leaves only this helper, so callers still check the value or the error
    // afterwards.
    ASSERT_TRUE(StepUntil(*engine, [&] { return settled.Done(); }));
  }
  /// Every file of the data folder, read whole, and every log line, as one text.
  std::string Everything() const {
    // Step some frames before calling this, so that pending writes are in the folder.
    std::string all;
    for (const auto& file : std::filesystem::recursive_directory_iterator(data.Path()))
      if (file.is_regular_file()) {
        std::ifstream in(file.path(), std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), {});
      }
    for (const std::string& line : lines) all += line + "\n";
    return all;
  }
  std::vector<LoopbackServer::Received> Posted(const std::string& path) const {
    std::vector<LoopbackServer::Received> found;
    for (auto& request : server.Requests())
      if (request.path == path) found.push_back(request);
    return found;
  }

  std::string language = "English";
  std::mutex lock;
  std::string reply = R"({"status": 1, "data": {}})";
  std::map<std::string, std::string> replies;  ///< Path to reply.
  LoopbackServer server;
  TempDir data;
  std::vector<std::string> lines;
  std::atomic<int64_t> now = 1'700'000'000'000;  ///< Unix milliseconds; read off the main thread.
  // Declared last and so destroyed first, while the clock, log lines, folder and server that it
  // uses still exist.
  std::optional<Engine> engine;
};

inline std::string Field(const LoopbackServer::Received& request, const std::string& name) {
  if (auto found = request.params.find(name); found != request.params.end()) return found->second;
  if (auto found = request.files.find(name); found != request.files.end())
    return found->second.content;
  // Tells a field that was not sent from one sent empty.
  return "<none>";
}

}  // namespace cf::test
