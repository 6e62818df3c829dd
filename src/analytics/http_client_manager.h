#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/promise.h"
#include "engine/net/http_request.h"

namespace cf {

/// Request header lines, names as sent, in order.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// A request body with its content type.
struct HttpContent {
  std::string body;
  std::string contentType;
};

/// The analytics transport: POSTs sent strictly one at a time, in the order they were posted, on
/// one kept-alive connection. A request goes out only once the previous one has its answer.
///
/// A caller's promise resolves with the answer, error statuses included (see
/// HttpResponse::IsHttpError), and rejects with the network fault's text when no answer came
/// (no connection, host not found, refused certificate, no progress for `kRequestTimeoutSeconds`);
/// the requests behind a failed one go on in turn.
///
/// When the engine goes, the queue gets up to `kQuitDrainSeconds` of real time to leave; what is
/// left then is dropped and its promises stay pending. A request already on the wire for longer
/// than that is taken as stalled, and the queue is not waited for at all. An engine static. Posting
/// is safe from any thread; requests are sent and answers delivered on the main thread.
class HttpClientManager {
 public:
  static constexpr int kRequestTimeoutSeconds = 30;  ///< Without a byte moving.
  static constexpr double kQuitDrainSeconds = 2;

  explicit HttpClientManager(Engine& engine);
  HttpClientManager(const HttpClientManager&) = delete;
  HttpClientManager& operator=(const HttpClientManager&) = delete;

  static HttpClientManager& Instance();
  static HttpClientManager& Of(Engine& engine) { return engine.Static<HttpClientManager>(); }
  /// A new, empty set of request headers.
  static HttpHeaders RequestHeaders() { return {}; }

  /// Posts `json` as UTF-8 text ("text/plain; charset=utf-8") with "Accept: application/json"
  /// added to `headers`.
  Promise<HttpResponse> PostJsonAsync(std::string endpoint, std::string json,
                                      HttpHeaders headers = {});
  /// Posts `content` with a copy of `headers`, once the requests before it have their answers.
  Promise<HttpResponse> PostAsync(std::string endpoint, HttpContent content,
                                  HttpHeaders headers = {});

  /// Requests posted and not yet answered, the one on the wire included.
  size_t Pending() const;

  /// At quit: steps the engine while requests are pending or `busy` says more are coming, within
  /// `kQuitDrainSeconds` of real time counted from the first call. Main thread.
  void DrainAtQuit(const std::function<bool()>& busy = {});

 private:
  struct QueueModel {
    std::string endpoint;
    HttpContent content;
    HttpHeaders headers;
    Promise<HttpResponse> task;
  };

  /// Sends the next request when none is on the wire. Main thread.
  void FlushRequestsQueue();
  void OnAnswer(const HttpResponse& response);

  Engine& engine;
  mutable std::mutex lock;  ///< Guards the queue and the flag together.
  std::deque<QueueModel> requestQueue;
  bool processingQueue = false;  ///< A request of the queue's front is on the wire.
  double sentAt = 0;             ///< When it went, on the engine's real-time clock.
  std::optional<std::chrono::steady_clock::time_point> quitDeadline;
};

}  // namespace cf
