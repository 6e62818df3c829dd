#include "backend/sdk.h"

#include <optional>

#include "backend/application_controller.h"
#include "backend/data_loader.h"
#include "backend/web_request.h"
#include "engine/core/engine.h"
#include "toolkit/drune_log.h"
#include "toolkit/workspace_settings.h"

namespace cf {

namespace {

struct SDKState {
  std::optional<SDK::Start> _initPromise;
  bool hasFailed = false;
};

SDKState& State() { return Engine::Current().Static<SDKState>(); }

std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return caught.what();
  } catch (...) {
    return "unknown error";
  }
}

SDK::Start Resolved() {
  SDK::Start start;
  start.Resolve(LoginResponse::ValidResponse());
  return start;
}

}  // namespace

bool SDK::HasFailed() { return State().hasFailed; }

SDK::Start SDK::Init(bool autoCreateAccount, bool isAdmin, bool isSDKInit) {
  if (isSDKInit) return Resolved();
  SDKState& state = State();
  if (state._initPromise && !state.hasFailed)
    return autoCreateAccount ? *state._initPromise : Resolved();
  state.hasFailed = false;
  ApplicationController::Init(isAdmin);
  Start chain = Resolved();
  if (autoCreateAccount) {
    chain = chain
                .Then([](const std::shared_ptr<const LoginResponse>&) {
                  return DataLoader::FlushRequestsPool(true).Catch([](std::exception_ptr error) {
                    DruneLog::Log("Failed to flush the requests queue");
                    DruneLog::Log(Describe(error));
                    return false;
                  });
                })
                .Then([](bool) { return LoginResponse::ValidResponse(); });
  }
  Engine* engine = &Engine::Current();
  state._initPromise = chain.Catch([engine](std::exception_ptr error) {
    DruneLog::Log(Describe(error));
    engine->Static<SDKState>().hasFailed = true;
  });
  return *state._initPromise;
}

Promise<bool> SDK::InitServices() {
  Init(true, false, false).Catch([](std::exception_ptr error) {
    DruneLog::Log("Failed to init the SDK with account creation");
    DruneLog::LogError(Describe(error));
  });
  return Init(false, false, false)
      .Catch([](std::exception_ptr error) {
        DruneLog::Log("Failed to init the SDK without account creation");
        DruneLog::LogError(Describe(error));
        return LoginResponse::InvalidResponse();
      })
      .Then([](const std::shared_ptr<const LoginResponse>&) {
        (void)ApplicationController::GetSelectedApplication();
        return true;
      });
}

Promise<JSONPtr> SDK::Ping() {
  // The production back-end, always over HTTPS.
  std::string root = WorkspaceSettings::BackendUrl();
  if (root.starts_with("http://")) root = "https://" + root.substr(7);
  return WebRequest::PostRequest(root, MakeJSONObject(), 5000);
}

}  // namespace cf
