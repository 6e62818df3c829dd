#include "backend/dravo_controller.h"

#include <cctype>

#include "backend/request_handler.h"
#include "engine/core/engine.h"
#include "engine/net/web_form.h"

namespace cf {

namespace {

struct DravoState {
  std::string BASE_URL;
  DravoController::List _dravos;
  bool _isInitialized = false;
  std::optional<Promise<void>> _initPromise;
  bool _isInitializing = false;
};

DravoState& State() { return Engine::Current().Static<DravoState>(); }

std::string RouteName(Dravo::PLATFORM platform) {
  std::string name(Dravo::NameOf(platform));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

/// "/pellix." + the slug, percent-encoded so that it stays one part of the path.
std::string AppPrefix(const std::string& appSlug) { return "/pellix." + UrlEncode(appSlug); }

RequestHandler::Reply Call(const std::string& route, std::shared_ptr<JSONObject> parameters) {
  const std::string& base = State().BASE_URL;
  if (base.empty()) {
    RequestHandler::Reply refused;
    refused.Reject("The publishing-account service has no address: set publishingUrl.");
    return refused;
  }
  return RequestHandler::PostAsAdmin(base + route, std::nullopt, std::move(parameters), true, true,
                                     false, std::nullopt, std::nullopt);
}

std::shared_ptr<Dravo> DravoOf(const std::shared_ptr<APIResponse>& reply) {
  auto dravo = std::make_shared<Dravo>();
  dravo->Init(reply->Data ? std::dynamic_pointer_cast<JSONObject>(reply->Data->Get("dravo"))
                          : nullptr);
  return dravo;
}

}  // namespace

void DravoController::SetBaseUrl(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  State().BASE_URL = std::move(url);
}

const std::string& DravoController::BASE_URL() { return State().BASE_URL; }
bool DravoController::IsInitialized() { return State()._isInitialized; }
const DravoController::List& DravoController::Dravos() { return State()._dravos; }

Promise<DravoController::List> DravoController::GetAll(bool force) {
  DravoState& state = State();
  if (!state._isInitialized && !state._isInitializing)
    return Init().Then([force] { return GetAll(force); });
  if (state._isInitialized && !state._dravos.empty() && !force) {
    Promise<List> held;
    held.Resolve(state._dravos);
    return held;
  }
  Engine* engine = &Engine::Current();
  return Call("/pellix/org-admin/dravos/get/all", nullptr)
      .Then([engine](const std::shared_ptr<APIResponse>& reply) {
        GetAllDravosData all;
        all.Init(reply->Data);
        engine->Static<DravoState>()._dravos = all.Dravos;
        return all.Dravos;
      });
}

Promise<void> DravoController::Init() {
  DravoState& state = State();
  if (state._isInitialized) {
    Promise<void> done;
    done.Resolve();
    return done;
  }
  state._isInitializing = true;
  if (state._initPromise) return *state._initPromise;
  Promise<void> start;
  state._initPromise = start;
  Engine* engine = &Engine::Current();
  GetAll(false)
      .Then([start, engine](const List& list) mutable {
        DravoState& done = engine->Static<DravoState>();
        done._isInitializing = false;
        done._isInitialized = true;
        done._dravos = list;
        start.Resolve();
      })
      .Catch([start](std::exception_ptr error) mutable { start.Reject(error); });
  return start;
}

Promise<std::shared_ptr<Dravo>> DravoController::GetAppDravo(const std::string& appSlug,
                                                             Dravo::PLATFORM platform) {
  auto parameters = MakeJSONObject();
  parameters->Add("platform", RouteName(platform));
  parameters->Add("entityId", appSlug);
  return Call(AppPrefix(appSlug) + "/app-admin/app_version/get/dravo", parameters).Then(DravoOf);
}

Promise<std::shared_ptr<APIResponse>> DravoController::Set(const std::string& dravoId,
                                                           const std::string& appSlug,
                                                           Dravo::PLATFORM platform) {
  auto parameters = MakeJSONObject();
  parameters->Add("dravo_id", dravoId);
  parameters->Add("platform", RouteName(platform));
  return Call(AppPrefix(appSlug) + "/app-admin/app_version/set/dravo", parameters);
}

Promise<std::shared_ptr<Dravo>> DravoController::Choose(const std::string& appSlug,
                                                        Dravo::PLATFORM platform) {
  auto parameters = MakeJSONObject();
  parameters->Add("platform", RouteName(platform));
  return Call(AppPrefix(appSlug) + "/app-admin/app_version/choose/dravo", parameters).Then(DravoOf);
}

}  // namespace cf
