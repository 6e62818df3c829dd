#include "backend/request_handler.h"

#include <stdexcept>

#include "backend/application_controller.h"
#include "backend/language_converter.h"
#include "backend/member_controller.h"
#include "backend/sdk.h"
#include "backend/web_request.h"
#include "engine/core/engine.h"
#include "toolkit/drune_log.h"

namespace cf {

namespace {

struct MemberLogOut {
  std::function<void()> logOut;
};

}  // namespace

void RequestHandler::SetMemberLogOut(std::function<void()> logOut) {
  Engine::Current().Static<MemberLogOut>().logOut = std::move(logOut);
}

void RequestHandler::ResolvePromise(const std::string& url, const JSONPtr& reply,
                                    Promise<std::shared_ptr<APIResponse>> promise, bool isAdmin) {
  if (!reply || !reply->IsObject()) {
    promise.Reject(std::runtime_error("The back-end's reply to " + url + " is no JSON object"));
    return;
  }
  auto json = std::dynamic_pointer_cast<JSONObject>(reply);
  if (!json) json = std::make_shared<JSONObject>(*reply->AsObject());
  auto response = std::make_shared<APIResponse>(json);
  if (response->IsSuccess()) {
    promise.Resolve(response);
    return;
  }
  if (response->Errors.empty()) {
    promise.Reject(
        std::runtime_error("The back-end refused the call to " + url + " without giving a reason"));
    return;
  }
  const PellixError& first = response->Errors.front();
  if (first.Code() == ERROR_STATUS::WRONG_TOKEN && isAdmin) {
    if (auto& logOut = Engine::Current().Static<MemberLogOut>().logOut) logOut();
  }
  promise.Reject(first);
}

}  // namespace cf

// Building calls -----------------------------------------------------------------------------

namespace cf {

namespace {

std::optional<std::string> Setting(const RequestHandler::Settings& settings, const char* key) {
  const auto found = settings.find(key);
  if (found == settings.end()) return std::nullopt;
  return found->second;
}

/// The call's own parameters: the caller's object keeps its members, and what the builder adds
/// (the member's token above all) never reaches an object that the caller keeps or queues.
std::shared_ptr<JSONObject> OwnCopy(const std::shared_ptr<JSONObject>& parameters) {
  return parameters ? std::make_shared<JSONObject>(*parameters) : MakeJSONObject();
}

/// Sends the built call and settles `call` from its reply.
void Send(const std::string& route, const RequestHandler::Settings& settings,
          const std::shared_ptr<JSONObject>& parameters, const std::optional<FormFile>& file,
          bool isAdmin, RequestHandler::Reply call) {
  const std::string url =
      RequestHandler::GetURL(route, Setting(settings, "ProdServerURL").value_or(""),
                             Setting(settings, "OrgSlug"), Setting(settings, "AppSlug"));
  int timeout = 0;
  try {
    timeout = std::stoi(Setting(settings, "RequestTimeout").value_or("5000"));
  } catch (const std::exception&) {
    call.Reject(std::runtime_error("The request time-out is no number"));
    return;
  }
  WebRequest::PostRequest(url, parameters, timeout, file)
      .Then([url, call, isAdmin](const JSONPtr& reply) {
        RequestHandler::ResolvePromise(url, reply, call, isAdmin);
      })
      .Catch([call](std::exception_ptr error) mutable { call.Reject(error); });
}

}  // namespace

Promise<RequestHandler::Settings> RequestHandler::Init(bool autoCreateAccount,
                                                       const std::optional<std::string>& serverUrl,
                                                       bool isAdmin, bool useOrgSlug,
                                                       bool useAppSlug, Environment environment) {
  return SDK::Init(autoCreateAccount, isAdmin, false)
      .Then([serverUrl, useOrgSlug, useAppSlug,
             environment](const std::shared_ptr<const LoginResponse>&) {
        Ref<WorkspaceSettings> workspace = WorkspaceSettings::Get();
        Settings settings;
        settings["ProdServerURL"] = serverUrl ? *serverUrl : workspace->GetUrl(environment);
        settings["RequestTimeout"] = std::to_string(workspace->requestTimeout);
        std::shared_ptr<Application> application =
            useAppSlug || useOrgSlug ? ApplicationController::GetSelectedApplication() : nullptr;
        if (application) {
          if (useAppSlug) {
            settings["AppSlug"] = application->Slug.value_or("");
            settings["VersionNumber"] = application->VersionNumber;
          }
          settings["OrgSlug"] = application->OrgSlug;
        }
        return settings;
      });
}

std::string RequestHandler::GetURL(const std::string& route, const std::string& prodServerURL,
                                   const std::optional<std::string>& orgSlug,
                                   const std::optional<std::string>& appSlug) {
  if (route.starts_with("http://") || route.starts_with("https://")) return route;
  std::string prefix = orgSlug && appSlug ? *orgSlug + "." + *appSlug
                       : orgSlug          ? *orgSlug
                       : appSlug          ? *appSlug
                                          : "api";
  return prodServerURL + "/" + prefix + route;
}

std::shared_ptr<JSONObject> RequestHandler::AddParameters(
    const std::shared_ptr<JSONObject>& parameters,
    const std::optional<std::string>& versionNumber) {
  if (versionNumber) parameters->Add("app_version", *versionNumber);
  parameters->Add("language", LanguageConverter::GetSystemLanguageFormatedForBack());
  parameters->Add("device", "android");
  return parameters;
}

std::shared_ptr<JSONObject> RequestHandler::AddAdminParameters(
    const std::shared_ptr<JSONObject>& parameters, Environment environment) {
  const MemberSession& session =
      MemberController::Session(environment.value_or(WorkspaceSettings::GetEnvironment()));
  parameters->Add("device", "editor");
  parameters->Add("deviceId", session.DeviceId);
  if (session.IsOpen()) parameters->Add("token", *session.Token);
  return parameters;
}

RequestHandler::Reply RequestHandler::Post(const std::string& route,
                                           std::shared_ptr<JSONObject> parameters,
                                           bool needSDKInitialized,
                                           const std::optional<FormFile>& file) {
  Reply call;
  const bool isPublic = route.find("public") != std::string::npos;
  Engine* engine = &Engine::Current();
  // Named rather than passed as temporaries: g++ 12 at -O2 takes an empty optional text made in
  // the call for one that may be read uninitialised.
  const std::optional<std::string> defaultServer;
  const Environment currentEnvironment;
  Init(needSDKInitialized && !isPublic, defaultServer, false, true, true, currentEnvironment)
      .Then([route, parameters, file, call, engine](const Settings& settings) mutable {
        parameters = OwnCopy(parameters);
        if (route.find("signed") != std::string::npos)
          parameters->Add("timestamp", engine->Time().UnixMilliseconds());
        AddParameters(parameters, Setting(settings, "VersionNumber"));
        Send(route, settings, parameters, file, false, call);
      })
      .Catch([call](std::exception_ptr error) mutable { call.Reject(error); });
  return call;
}

RequestHandler::Reply RequestHandler::PostAsAdmin(
    const std::string& route, const std::optional<std::string>& serverUrl,
    std::shared_ptr<JSONObject> parameters, bool useOrgSlug, bool useAppSlug, bool noCredentials,
    const std::optional<FormFile>& file, Environment environment) {
  Reply call;
  if (!noCredentials && !MemberController::IsSessionOpen(environment)) {
    MemberController::LogOut();
    DruneLog::Log(DruneLog::LogSource::Web, "You are not logged in.");
    call.Reject(PellixError(ERROR_STATUS::NOT_LOGGED_IN, "You are not logged in."));
    return call;
  }
  Init(false, serverUrl, true, useOrgSlug, useAppSlug, environment)
      .Then([route, parameters, file, call, environment](const Settings& settings) mutable {
        parameters = OwnCopy(parameters);
        AddAdminParameters(parameters, environment);
        Send(route, settings, parameters, file, true, call);
      })
      .Catch([call](std::exception_ptr error) mutable { call.Reject(error); });
  return call;
}

}  // namespace cf
