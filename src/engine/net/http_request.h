#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/promise.h"
#include "engine/net/web_form.h"
#include "engine/render/texture.h"

namespace cf {

namespace detail {
struct Transfer;
}

enum class HttpMethod { Get, Post, Put, Delete };

/// How a request ended. A request always ends with one of these, failures included.
struct HttpResponse {
  /// The reply's status code; 0 when no reply came.
  int64_t status = 0;
  /// Empty when a reply with a status below 400 arrived whole. Otherwise why not: a network
  /// fault ("Cannot resolve destination host", "Cannot connect to destination host", "Request
  /// timeout", a refused certificate, scheme or cut-off reply) or the reply's status line
  /// ("HTTP/1.1 500 Internal Server Error").
  std::string error;
  /// True when no whole reply came (a network fault); false for a reply with an error status.
  bool networkError = false;
  /// The last reply's header lines, names as sent, in order.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  /// For a texture download: the picture, when the reply's status is below 400 and its body is
  /// one (PNG, JPEG, ...); otherwise null.
  Ref<Texture2D> texture;

  bool IsHttpError() const { return !networkError && status >= 400; }
  /// The value of the header `name` (case-insensitive), or empty.
  std::string GetHeader(std::string_view name) const;
};

/// One web request of the engine: GET, POST, PUT or DELETE of a URL, with a form or a body,
/// request headers, a time-out and progress. Only http and https are spoken, also after a
/// redirect (at most 10), and certificates are verified against the system's authorities.
///
/// Made and sent on the main thread. The exchange itself runs on the engine's network thread
/// (NetworkService); its result comes back at the start of a frame, in the engine's Loads phase,
/// and `Send`'s promise is settled there, always resolved with the response (see HttpResponse),
/// exactly once. A frame never waits for it. When the engine goes first, the promise stays
/// pending.
///
/// Copies share one request.
class HttpRequest {
 public:
  HttpRequest(HttpMethod method, std::string url);

  static HttpRequest Get(std::string url);
  /// A GET whose response carries the picture it downloaded, as a new Texture2D.
  static HttpRequest GetTexture(std::string url);
  static HttpRequest Post(std::string url, const WebForm& form);
  static HttpRequest Post(std::string url, std::string body, std::string contentType);
  static HttpRequest Put(std::string url, std::string body, std::string contentType);
  static HttpRequest Delete(std::string url);

  /// Adds a request header. Throws std::invalid_argument for a name that is no HTTP token or a
  /// value with a line break or a NUL, so that no text can add header lines of its own.
  void SetRequestHeader(std::string_view name, std::string_view value);
  /// Milliseconds the exchange may go on without progress (no byte sent or received) before
  /// it ends with "Request timeout"; 0, the default, waits for ever. A slow transfer that keeps
  /// moving is never cut. Measured on the engine's real-time clock.
  void SetTimeout(int milliseconds);

  /// Starts the request; a second call gives the same promise. Main thread.
  Promise<HttpResponse> Send();

  /// Whether the response has been delivered.
  bool IsDone() const;
  /// Share of the reply or of the upload done so far, 0 to 1 (0 while the size is unknown).
  float DownloadProgress() const;
  float UploadProgress() const;
  const std::string& Url() const;

 private:
  std::shared_ptr<detail::Transfer> transfer;
};

}  // namespace cf
