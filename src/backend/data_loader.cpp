#include "backend/data_loader.h"

#include <stdexcept>

#include "backend/request_handler.h"
#include "engine/core/engine.h"

namespace cf {

namespace {

constexpr const char* kUnresolvedHost = "Cannot resolve destination host";

std::string MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return caught.what();
  } catch (...) {
    return "";
  }
}

/// Sends the load through the offline gate and queue; `refusal` is the gate's message.
Promise<std::shared_ptr<APIResponse>> SendThroughGate(const DataLoader::Load& load,
                                                      const char* refusal) {
  if (!load.adminUse && load.route.find("public") == std::string::npos) {
    Promise<std::shared_ptr<APIResponse>> refused;
    refused.Reject(refusal);
    return refused;
  }
  Promise<bool> flushed;
  if (load.poolRequest)
    flushed = DataLoader::FlushRequestsPool(false);
  else
    flushed.Resolve(true);
  return flushed
      .Then([load](bool) {
        if (load.adminUse)
          return RequestHandler::PostAsAdmin(load.route, load.serverUrl, load.parameters,
                                             load.useOrgSlug, load.useAppSlug, false, load.file,
                                             std::nullopt);
        return RequestHandler::Post(load.route, load.parameters, load.needSDKInitialized,
                                    load.file);
      })
      .Catch([load](std::exception_ptr error) {
        if (load.poolRequest && MessageOf(error) == kUnresolvedHost)
          DataLoader::REQUESTS_POOL().AddRequest(
              std::make_shared<APIRequest>(load.route, load.parameters, load.useAppSlug));
      });
}

}  // namespace

RequestsPool& DataLoader::REQUESTS_POOL() { return Engine::Current().Static<RequestsPool>(); }

Promise<bool> DataLoader::FlushRequestsPool(bool isSDKInit) {
  return REQUESTS_POOL().Flush(isSDKInit);
}

Promise<std::shared_ptr<JSONArray>> DataLoader::GetInternetArray(const Load& load, bool isList) {
  return SendThroughGate(load, "OFFLINE SELECTED")
      .Then([load, isList](const std::shared_ptr<APIResponse>& reply) {
        const std::shared_ptr<JSONObject> data = reply->Data ? reply->Data : MakeJSONObject();
        if (isList) {
          if (!load.dataKey) throw std::runtime_error("dataKey should be defined");
          auto array = std::dynamic_pointer_cast<JSONArray>(data->Get(*load.dataKey));
          return array ? array : MakeJSONArray();
        }
        auto array = MakeJSONArray();
        if (!load.dataKey) {
          array->Add(data);
        } else if (auto one = std::dynamic_pointer_cast<JSONObject>(data->Get(*load.dataKey))) {
          array->Add(one);
        }
        return array;
      });
}

Promise<std::shared_ptr<JSONObject>> DataLoader::GetInternetObject(const Load& load) {
  return SendThroughGate(load, "SETUP NO INTERNET")
      .Then([load](const std::shared_ptr<APIResponse>& reply) {
        const std::shared_ptr<JSONObject> data = reply->Data ? reply->Data : MakeJSONObject();
        if (load.dataKey)
          if (auto one = std::dynamic_pointer_cast<JSONObject>(data->Get(*load.dataKey)))
            return one;
        return data;
      });
}

Promise<std::shared_ptr<JSONArray>> DataLoader::GetJSONArray(const Load& load) {
  Promise<std::shared_ptr<JSONArray>> answer;
  std::shared_ptr<CachedData> record;
  if (load.cacheKey && !load.Forced())
    if (auto cached = DataCache::GetJSONArray(*load.cacheKey, record, load.environment)) {
      answer.Resolve(cached);
      return answer;
    }
  if (record)
    answer.Resolve(record->GetJSONArray());
  else if (auto local = load.Forced() ? nullptr : LocalArray(load))
    answer.Resolve(local);
  GetInternetArray(load, true)
      .Then([load, answer](const std::shared_ptr<JSONArray>& array) mutable {
        if (load.cacheKey)
          DataCache::CacheJSONArray(*load.cacheKey, array, load.nbCacheTime, load.timeUnit, false,
                                    load.environment);
        answer.Resolve(array);
      })
      .Catch([answer](std::exception_ptr error) mutable { answer.Reject(error); });
  return answer;
}

std::shared_ptr<JSONArray> DataLoader::LocalArray(const Load& load) {
  if (!load.pathInLocalData) return nullptr;
  return std::dynamic_pointer_cast<JSONArray>(
      DruneStaticData::Instance()->GetJSON(*load.pathInLocalData, nullptr));
}

std::shared_ptr<JSONObject> DataLoader::LocalObject(const Load& load) {
  if (!load.pathInLocalData) return nullptr;
  return std::dynamic_pointer_cast<JSONObject>(
      DruneStaticData::Instance()->GetJSON(*load.pathInLocalData, nullptr));
}

}  // namespace cf
