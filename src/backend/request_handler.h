#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backend/api_response.h"
#include "backend/form_file.h"
#include "engine/core/json.h"
#include "engine/core/promise.h"
#include "toolkit/workspace_settings.h"

namespace cf {

/// Builds every call to the back-end API and turns its replies into the outcome of the call.
/// A call waits for the client's start (SDK), gathers the server address, time-out and the
/// selected application's slugs, adds the common fields (player calls, Post) or the member's
/// (member calls, PostAsAdmin) after the caller's parameters, and sends one form field per
/// parameter. An absent environment is always the current one. Main thread.
class RequestHandler {
 public:
  using Environment = std::optional<WorkspaceSettings::ENVIRONMENT>;
  using Settings = std::map<std::string, std::string>;
  using Reply = Promise<std::shared_ptr<APIResponse>>;

  /// Starts or joins the client's start, then gives "ProdServerURL" (`serverUrl`, else the
  /// environment's address), "RequestTimeout", and, when a slug is asked for and an application
  /// is selected, "OrgSlug" and (with `useAppSlug`) "AppSlug" and "VersionNumber".
  static Promise<Settings> Init(bool autoCreateAccount, const std::optional<std::string>& serverUrl,
                                bool isAdmin, bool useOrgSlug, bool useAppSlug,
                                Environment environment);
  /// A player call. Adds "timestamp" (routes with "signed"), "app_version", "language" and
  /// "device" = "android". Routes with "public" never replay the offline queue.
  static Reply Post(const std::string& route, std::shared_ptr<JSONObject> parameters,
                    bool needSDKInitialized = true,
                    const std::optional<FormFile>& file = std::nullopt);
  /// A member call: adds "device" = "editor", "deviceId" and, while the session is open,
  /// "token". Without an open session (and without `noCredentials`) it is refused at once with
  /// NOT_LOGGED_IN and sends nothing.
  static Reply PostAsAdmin(const std::string& route, const std::optional<std::string>& serverUrl,
                           std::shared_ptr<JSONObject> parameters, bool useOrgSlug, bool useAppSlug,
                           bool noCredentials = false,
                           const std::optional<FormFile>& file = std::nullopt,
                           Environment environment = std::nullopt);
  /// An absolute route as it is; otherwise server + "/" + ("org.app", "org", "app" or "api") +
  /// route, a slug counting as given even when empty.
  static std::string GetURL(const std::string& route, const std::string& prodServerURL,
                            const std::optional<std::string>& orgSlug,
                            const std::optional<std::string>& appSlug);
  static std::shared_ptr<JSONObject> AddParameters(const std::shared_ptr<JSONObject>& parameters,
                                                   const std::optional<std::string>& versionNumber);
  static std::shared_ptr<JSONObject> AddAdminParameters(
      const std::shared_ptr<JSONObject>& parameters, Environment environment);

  /// Settles one back-end call with `reply`: a reply of status 1 resolves it with the envelope;
  /// any other rejects it with the first of its errors as a PellixError, and, when that is
  /// WRONG_TOKEN on a member call (`isAdmin`), first logs the member out. A reply with no error
  /// to give, or one that is no JSON object, rejects with a plain std::runtime_error naming
  /// `url`, and logs nobody out. Main thread.
  static void ResolvePromise(const std::string& url, const JSONPtr& reply,
                             Promise<std::shared_ptr<APIResponse>> promise, bool isAdmin);

  /// What logs the member out when the back-end refuses their token; set by whoever keeps the
  /// member's session, for the engine in use. Nothing happens while none is set.
  static void SetMemberLogOut(std::function<void()> logOut);
};

}  // namespace cf
