#include "backend/fb_wraper.h"

#include <vector>

#include "engine/platform/social_network.h"
#include "toolkit/drune_log.h"
#include "toolkit/main_thread_executor.h"

namespace cf {

namespace {

struct WrapperSlot {
  std::unique_ptr<FbWraper> instance;
};

SocialNetwork& Network() { return SocialNetworkSlot::Of(Engine::Current()); }

}  // namespace

FBDelegate::FBDelegate(std::string graphRoute, std::map<std::string, std::string> graphParameters)
    : route(std::move(graphRoute)), parameters(std::move(graphParameters)) {}

void FBDelegate::StartCall() {
  MainThreadExecutor::ExecuteInUpdate(
      [route = route, parameters = parameters, promise = ResultPromise]() mutable {
        Network().GraphGet(
            route, parameters, [route, promise](const SocialGraphResult& result) mutable {
              if (!result.cancelled && result.error.empty() && !result.resultDictionary.empty()) {
                JSONPtr parsed;
                try {
                  parsed = JSONNode::Parse(result.rawResult);
                } catch (const JSONParseError&) {
                }
                if (auto object = std::dynamic_pointer_cast<JSONObject>(parsed))
                  return void(promise.Resolve(object));
              }
              promise.Reject("Route : " + route + " Error: " + result.error +
                             " result : " + result.rawResult);
            });
      });
}

void FbWraper::Init() { (void)Instance(); }

FbWraper& FbWraper::Instance() {
  WrapperSlot& slot = Engine::Current().Static<WrapperSlot>();
  if (!slot.instance) slot.instance.reset(new FbWraper());
  return *slot.instance;
}

FbWraper::FbWraper() {
  Network().Init(
      [] {
        if (Network().IsInitialized())
          Network().ActivateApp();
        else
          DruneLog::Log("Failed to Initialize the Facebook SDK");
      },
      [](bool isGameShown) { Engine::Current().Time().SetTimeScale(isGameShown ? 1.0f : 0.0f); });
}

Promise<std::shared_ptr<JSONObject>> FbWraper::LogIn() {
  logInPromise = Promise<std::shared_ptr<JSONObject>>();
  const std::vector<std::string> permissions(std::begin(kReadPermissions),
                                             std::end(kReadPermissions));
  Network().LogInWithReadPermissions(
      permissions, [promise = logInPromise](const SocialLoginResult& login) mutable {
        if (!Network().IsLoggedIn()) return void(promise.Reject("User cancelled login"));
        FBDelegate profile(kProfileRoute);
        profile.StartCall();
        const std::string token = login.accessToken;
        profile.ResultPromise
            .Then([promise, token](const std::shared_ptr<JSONObject>& me) mutable {
              me->Add("access_token", token);
              promise.Resolve(me);
            })
            .Catch([promise](std::exception_ptr error) mutable { promise.Reject(error); });
      });
  return logInPromise;
}

void FbWraper::Logout() { Network().LogOut(); }

}  // namespace cf
