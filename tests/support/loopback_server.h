#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "support/temp_dir.h"

namespace cf::test {

/// An HTTP or HTTPS server on 127.0.0.1 at a free port, serving on threads of its own. Add the
/// routes, then Start. The HTTPS one has a certificate made for 127.0.0.1 when it starts,
/// signed by itself, so no client trusts it.
class LoopbackServer {
 public:
  enum class Scheme { Http, Https };

  /// A request as the server received it.
  struct Received {
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;
    httplib::Params params;               ///< Query and URL-encoded form fields.
    httplib::MultipartFormDataMap files;  ///< Multipart parts, fields and files alike.
  };

  explicit LoopbackServer(Scheme scheme = Scheme::Http);
  ~LoopbackServer();

  httplib::Server& Routes() { return *server; }
  /// Starts serving; returns once the server listens.
  void Start();
  /// "http://127.0.0.1:<port>" + path (or https).
  std::string Url(std::string_view path = "") const;
  /// Every request answered so far, in order. Safe while the server runs.
  std::vector<Received> Requests() const;

 private:
  Scheme scheme;
  TempDir keys;
  std::unique_ptr<httplib::Server> server;
  int port = 0;
  std::thread thread;
  mutable std::mutex lock;
  std::vector<Received> received;
};

/// A TCP server on 127.0.0.1 that reads each connection's request head and answers with fixed
/// bytes, then closes it; with no reply it answers nothing and holds the connection open until
/// the server goes (a stalled server).
class RawLoopbackServer {
 public:
  explicit RawLoopbackServer(std::optional<std::string> reply);
  ~RawLoopbackServer();

  std::string Url(std::string_view path = "/") const;

 private:
  void Serve();

  std::optional<std::string> reply;
  int listener = -1;
  int port = 0;
  std::atomic<bool> stopping = false;
  std::vector<int> held;  ///< Server thread only, then the destructor.
  std::thread thread;
};

/// Steps `engine` frame after frame, each by the real time that passed, until `done` holds or
/// `limitSeconds` of real time have gone by; returns whether `done` held. The network answers on
/// its own thread meanwhile, so frames must go on.
bool StepUntil(Engine& engine, const std::function<bool()>& done, double limitSeconds = 10);
/// Steps `engine` so for `seconds` of real time.
void StepFor(Engine& engine, double seconds);

}  // namespace cf::test
