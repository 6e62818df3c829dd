#pragma once

#include <memory>

#include "backend/api_response.h"
#include "engine/core/json.h"
#include "engine/core/promise.h"

namespace cf {

/// The back-end client's start. Nothing starts at launch: the first request that needs the
/// client starts it, and every later one shares that start. A start asked for with account
/// creation also replays the offline request queue. A failed start is built again by the next
/// request. One per engine. Main thread.
class SDK {
 public:
  using Start = Promise<std::shared_ptr<const LoginResponse>>;

  /// `isSDKInit`: called from inside the start itself, which resolves at once. While a start
  /// exists and has not failed, a call without `autoCreateAccount` resolves at once and one with
  /// it gets that start.
  static Start Init(bool autoCreateAccount, bool isAdmin, bool isSDKInit);
  /// Starts with and without the queue replay; resolves true once the second start did, and
  /// never rejects.
  static Promise<bool> InitServices();
  /// A bare form POST to the back-end's root.
  static Promise<JSONPtr> Ping();
  /// Nothing to clear.
  static void ClearCache() {}
  /// Whether the last start was rejected.
  static bool HasFailed();
};

}  // namespace cf
