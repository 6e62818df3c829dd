#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/promise.h"
#include "toolkit/json_based_class.h"

namespace cf {

/// A back-end call kept to be sent later: the route and parameters as the caller gave them. It
/// never holds the member's token, the server address, the file or the environment.
class APIRequest : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  APIRequest() = default;
  APIRequest(std::string route, std::shared_ptr<JSONObject> parameters, bool useAppSlug);

  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// {"route", "parameters" (left out when none), "useAppSlug"}.
  std::shared_ptr<JSONObject> ToJSON() const override;
  /// Whether the route is a member's ("admin" or "master" in it).
  bool UseAdmin() const;

  std::string Route;
  std::shared_ptr<JSONObject> Parameters;
  bool UseAppSlug = false;
};

/// The offline request queue: calls that failed because the back-end's host could not be
/// resolved, kept in the data cache across runs and sent again oldest first. Only member calls
/// are sent again; the others are dropped unsent. Main thread.
class RequestsPool {
 public:
  static constexpr std::string_view CACHE_KEY = "POOLED_REQUESTS";

  /// Reads the saved queue; a missing or unreadable one gives an empty queue.
  RequestsPool();

  /// Appends and saves the whole queue.
  void AddRequest(std::shared_ptr<APIRequest> request);
  /// Sends the queue, one entry after another; resolves true once it is empty, rejects (the
  /// entry staying first) when one fails for a reason other than an answer that counts as done.
  /// A flush asked for while one runs joins it, so no entry goes out twice.
  Promise<bool> Flush(bool isSDKInit);

  const std::vector<std::shared_ptr<APIRequest>>& Requests() const { return _pooledRequests; }

 private:
  void Save() const;
  Promise<bool> FlushRest();

  std::vector<std::shared_ptr<APIRequest>> _pooledRequests;
  std::optional<Promise<bool>> running;
};

}  // namespace cf
