#pragma once

// The shared state of one request between the main thread and the network thread. Private to
// this folder.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/promise.h"
#include "engine/net/http_request.h"
#include "engine/net/web_form.h"

namespace cf::detail {

struct Transfer {
  // What to send: written on the main thread before Send, read-only afterwards.
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> body;  ///< A raw body (with its content type among the headers).
  std::vector<FormPart> multipart;  ///< A multipart form; empty: none.
  bool texture = false;
  int timeoutMilliseconds = 0;

  // Progress, written by the network thread.
  std::atomic<int64_t> downloaded = 0, downloadTotal = 0, uploaded = 0, uploadTotal = 0;

  // The outcome, written by the network thread and handed over under the service's lock.
  int64_t status = 0;
  std::string error;
  bool networkError = false;
  std::vector<std::pair<std::string, std::string>> replyHeaders;
  std::string replyBody;

  // Main thread only.
  Promise<HttpResponse> promise;
  bool sent = false;
  bool done = false;
  double lastProgressAt = 0;  ///< Real seconds of the engine's clock.
  int64_t lastProgressBytes = 0;
};

}  // namespace cf::detail
