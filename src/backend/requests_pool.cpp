#include "backend/requests_pool.h"

#include "backend/api_response.h"
#include "backend/request_handler.h"
#include "engine/core/engine.h"
#include "persistence/data_cache.h"

namespace cf {

namespace {

bool CountsAsDone(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const PellixError& refused) {
    switch (refused.Code()) {
      case ERROR_STATUS::ALREADY_OPERATED:
      case ERROR_STATUS::UNGIVEN_X:
      case ERROR_STATUS::USER_NOT_FOUND:
      case ERROR_STATUS::WRONG_TOKEN:
      case ERROR_STATUS::NOT_LOGGED_IN:
        return true;
      default:
        return false;
    }
  } catch (...) {
    return false;
  }
}

}  // namespace

APIRequest::APIRequest(std::string route, std::shared_ptr<JSONObject> parameters, bool useAppSlug)
    : Route(std::move(route)), UseAppSlug(useAppSlug) {
  if (parameters) {
    // A copy of the caller's own fields: nothing the request builder adds later, and never
    // the member's token.
    Parameters = std::make_shared<JSONObject>(*parameters);
    Parameters->Remove("token");
  }
}

void APIRequest::Init(const std::shared_ptr<JSONObject>& json) {
  if (!json) return;
  Route = (*json)["route"].Value();
  Parameters = std::dynamic_pointer_cast<JSONObject>(json->Get("parameters"));
  if (Parameters) Parameters->Remove("token");
  UseAppSlug = (*json)["useAppSlug"].AsBool();
}

std::shared_ptr<JSONObject> APIRequest::ToJSON() const {
  auto json = MakeJSONObject();
  json->Add("route", Route);
  if (Parameters) json->Set("parameters", Parameters);
  json->Add("useAppSlug", UseAppSlug);
  return json;
}

bool APIRequest::UseAdmin() const {
  return Route.find("admin") != std::string::npos || Route.find("master") != std::string::npos;
}

RequestsPool::RequestsPool() {
  try {
    if (auto saved = DataCache::GetJSONArray(CACHE_KEY))
      for (const JSONPtr& item : saved->Items()) {
        auto request = std::make_shared<APIRequest>();
        request->Init(JSONExtensions::AsObject(item));
        if (!request->Route.empty()) _pooledRequests.push_back(std::move(request));
      }
  } catch (const std::exception&) {
    _pooledRequests.clear();
  }
}

void RequestsPool::Save() const {
  auto array = MakeJSONArray();
  for (const auto& request : _pooledRequests) array->Add(request->ToJSON());
  DataCache::CacheJSONArray(CACHE_KEY, array, -1, TIME_UNIT::Milliseconds, false);
}

void RequestsPool::AddRequest(std::shared_ptr<APIRequest> request) {
  _pooledRequests.push_back(std::move(request));
  Save();
}

Promise<bool> RequestsPool::Flush(bool) {
  if (running) return *running;
  Promise<bool> pass = FlushRest();
  if (!pass.IsPending()) return pass;
  running = pass;
  pass.Finally([this] { running.reset(); });
  return pass;
}

Promise<bool> RequestsPool::FlushRest() {
  bool dropped = false;
  while (!_pooledRequests.empty() && !_pooledRequests.front()->UseAdmin()) {
    _pooledRequests.erase(_pooledRequests.begin());
    dropped = true;
  }
  if (dropped) Save();
  if (_pooledRequests.empty()) {
    Promise<bool> done;
    done.Resolve(true);
    return done;
  }
  std::shared_ptr<APIRequest> first = _pooledRequests.front();
  auto parameters = first->Parameters ? std::make_shared<JSONObject>(*first->Parameters) : nullptr;
  auto sent = RequestHandler::PostAsAdmin(first->Route, std::nullopt, parameters, true,
                                          first->UseAppSlug, false, std::nullopt, std::nullopt);
  auto answered = sent.Then([](const std::shared_ptr<APIResponse>&) { return true; })
                      .Catch([](std::exception_ptr error) -> bool {
                        if (CountsAsDone(error)) return true;
                        std::rethrow_exception(error);
                      });
  return answered.Then([this, first](bool) {
    if (!_pooledRequests.empty() && _pooledRequests.front() == first) {
      _pooledRequests.erase(_pooledRequests.begin());
      Save();
    }
    return FlushRest();
  });
}

}  // namespace cf
