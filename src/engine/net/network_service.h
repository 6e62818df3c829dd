#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/net/http_request.h"

namespace cf {

namespace detail {
struct Transfer;
}

/// The engine's network thread: it serves every HttpRequest's socket, several at once, and hands
/// the outcomes to the main thread at the start of the next frame (FramePhase::Loads), where it
/// also ends requests that made no progress within their time-out. An engine static.
///
/// When the engine goes, requests still in flight are dropped: the thread stops, their
/// connections close, and their promises stay pending.
class NetworkService {
 public:
  explicit NetworkService(Engine& engine);
  ~NetworkService();
  NetworkService(const NetworkService&) = delete;
  NetworkService& operator=(const NetworkService&) = delete;

  static NetworkService& Of(Engine& engine) { return engine.Static<NetworkService>(); }

  /// Hands a request to the network thread. Main thread.
  void Start(std::shared_ptr<detail::Transfer> transfer);
  /// Requests sent and not yet delivered. Main thread.
  size_t InFlight() const { return inFlight.size(); }

 private:
  struct Worker;

  /// The Loads phase: delivers finished requests and ends stalled ones.
  void Deliver();
  /// The response of a request that the network thread finished; decodes a texture download.
  HttpResponse TakeResponse(detail::Transfer& transfer);

  Engine& engine;
  std::unique_ptr<Worker> worker;
  std::vector<std::shared_ptr<detail::Transfer>> inFlight;  ///< Main thread only.
};

}  // namespace cf
