#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/form_file.h"
#include "engine/core/json.h"
#include "engine/core/promise.h"

namespace cf {

/// The back-end client's HTTP layer over the engine's web requests: form POSTs with an optional
/// file, GETs, text and JSON downloads, and query strings. Every promise settles exactly once,
/// on the main thread at the start of a frame; requests run side by side. Main thread.
///
/// A URL without "scheme://" (an address left empty in the settings switches its service off,
/// leaving only the route) is rejected at once, and nothing is sent.
class WebRequest {
 public:
  /// POSTs one form field per member of `parameters` (an object or array as its compact JSON,
  /// anything else as its plain text; no member at all sends "Fill" = "Empty"), after the
  /// file's part "file" when there is one: URL-encoded without a file, multipart with one.
  /// `requestTimeout` is the milliseconds the exchange may go without progress (0: no limit).
  /// Resolves with the reply parsed as JSON (null for an empty reply); rejects with the
  /// network's error text or the status line of an error status, and when the reply is no JSON.
  static Promise<JSONPtr> PostRequest(const std::string& url,
                                      const std::shared_ptr<JSONObject>& parameters,
                                      int requestTimeout,
                                      const std::optional<FormFile>& file = std::nullopt);
  /// GETs `url` with no time-out; resolves with the reply parsed as JSON, also for an error
  /// status. Rejects, and logs, on a network fault; rejects a reply that is no JSON.
  static Promise<JSONPtr> GetRequest(const std::string& url);
  /// The reply's text; rejects on a network fault or an error status.
  static Promise<std::string> DownloadTextFile(const std::string& url);
  /// The reply as a JSON object; "Can't parse content at url : " + url when it is none.
  static Promise<std::shared_ptr<JSONObject>> DownloadJSON(const std::string& url);
  /// `url` with "key=value" for each member of `queryStrings` joined by "&", both sides
  /// percent-encoded, after "&" when the URL already has a query and after "?" otherwise.
  static std::string BuildQueryString(const std::string& url,
                                      const std::shared_ptr<JSONObject>& queryStrings);
};

}  // namespace cf
