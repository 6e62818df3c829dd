#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/form_file.h"
#include "backend/requests_pool.h"
#include "engine/core/json.h"
#include "engine/core/promise.h"
#include "persistence/data_cache.h"
#include "persistence/static_data_store.h"
#include "toolkit/json_extensions.h"

namespace cf {

/// Loads data from back-end routes through the data cache: a valid cached copy answers at once,
/// a stale one answers at once while the network refreshes it, and a copy in the static data
/// store can answer in place of the network.
///
/// The client runs offline: only member loads (`adminUse`) and routes containing "public" leave
/// the device; any other load is refused at once ("OFFLINE SELECTED" for arrays, "SETUP NO
/// INTERNET" for objects). A poolable load first replays the offline queue, and is queued itself
/// when the back-end's host cannot be resolved. Main thread.
class DataLoader {
 public:
  /// One load's parameters.
  struct Load {
    std::string route;
    std::optional<std::string> dataKey;    ///< Member of the reply's data holding the payload.
    std::optional<std::string> serverUrl;  ///< Member loads only.
    std::shared_ptr<JSONObject> parameters;
    std::optional<std::string> cacheKey;  ///< None: nothing is cached.
    bool useOrgSlug = true;
    bool useAppSlug = true;
    std::optional<std::string> pathInLocalData;  ///< Key of a copy in the static data store.
    bool adminUse = false;
    bool poolRequest = false;
    bool forceReset = false;  ///< With adminUse: skip the cache and the local copy.
    bool needSDKInitialized = true;
    std::optional<FormFile> file;
    int nbCacheTime = -1;  ///< In timeUnit; negative: forever.
    TIME_UNIT timeUnit = TIME_UNIT::Milliseconds;
    DataCache::Environment environment;

    bool Forced() const { return adminUse && forceReset; }
  };

  static Promise<std::shared_ptr<JSONArray>> GetJSONArray(const Load& load);
  template <JSONRecord T>
  static Promise<RecordList<T>> GetData(const Load& load, bool isList);
  template <JSONRecord T>
  static Promise<RecordList<T>> GetList(const Load& load) {
    return GetData<T>(load, true);
  }
  /// The first record, or none for an empty payload.
  template <JSONRecord T>
  static Promise<std::shared_ptr<T>> GetOne(const Load& load) {
    return GetData<T>(load, false).Then([](const RecordList<T>& records) {
      return records.empty() ? std::shared_ptr<T>() : records.front();
    });
  }
  template <JSONRecord T>
  static Promise<DataCache::RecordDictionary<T>> GetMap(const Load& load);

  /// The network half: the payload array (list form: data[dataKey] as an array; single form:
  /// data[dataKey] or the data as one object) or object, with no cache.
  static Promise<std::shared_ptr<JSONArray>> GetInternetArray(const Load& load, bool isList);
  static Promise<std::shared_ptr<JSONObject>> GetInternetObject(const Load& load);
  static Promise<bool> FlushRequestsPool(bool isSDKInit);
  /// The offline queue, read from the data cache on first use.
  static RequestsPool& REQUESTS_POOL();

 private:
  /// The array of a local copy, or null.
  static std::shared_ptr<JSONArray> LocalArray(const Load& load);
  static std::shared_ptr<JSONObject> LocalObject(const Load& load);
};

template <JSONRecord T>
Promise<RecordList<T>> DataLoader::GetData(const Load& load, bool isList) {
  Promise<RecordList<T>> answer;
  std::shared_ptr<CachedData> record;
  if (load.cacheKey && !load.Forced()) {
    if (auto cached = DataCache::GetList<T>(*load.cacheKey, record, load.environment)) {
      answer.Resolve(*cached);
      return answer;
    }
  }
  auto networkCached = std::make_shared<bool>(false);
  // A stale or local copy answers before the network has said anything, so that a refusal of
  // the network does not hide it.
  if (record) {
    answer.Resolve(record->ConvertToList<T>().value_or(RecordList<T>{}));
  } else if (auto local = load.Forced() ? nullptr : LocalArray(load)) {
    answer.Resolve(JSONExtensions::ConvertIntoList<T>(local).value_or(RecordList<T>{}));
  }
  const bool answeredLocally = !answer.IsPending() && !record;
  GetInternetArray(load, isList)
      .Then([load, answer, networkCached](const std::shared_ptr<JSONArray>& array) mutable {
        RecordList<T> records = JSONExtensions::ConvertIntoList<T>(array).value_or(RecordList<T>{});
        if (load.cacheKey) {
          // The cached records, also when they have expired, take the new data in place.
          std::shared_ptr<CachedData> entry;
          DataCache::GetList<T>(*load.cacheKey, entry, load.environment);
          if (auto cached = entry ? entry->ConvertToList<T>() : std::nullopt)
            for (auto& fresh : records) {
              if (!fresh) continue;
              for (const auto& kept : *cached)
                if (kept && fresh->IsSame(*kept)) {
                  kept->Update(*fresh);
                  fresh = kept;
                  break;
                }
            }
          DataCache::CacheList(*load.cacheKey, records, load.nbCacheTime, load.timeUnit, false,
                               load.environment);
          *networkCached = true;
        }
        answer.Resolve(records);
      })
      .Catch([answer](std::exception_ptr error) mutable { answer.Reject(error); });
  if (answeredLocally && load.cacheKey && !*networkCached)
    answer.Then([load, networkCached](const RecordList<T>& records) {
      if (!*networkCached)
        DataCache::CacheList(*load.cacheKey, records, load.nbCacheTime, load.timeUnit, false,
                             load.environment);
    });
  return answer;
}

template <JSONRecord T>
Promise<DataCache::RecordDictionary<T>> DataLoader::GetMap(const Load& load) {
  using Map = DataCache::RecordDictionary<T>;
  Promise<Map> answer;
  if (load.cacheKey && !load.Forced())
    if (auto cached = DataCache::GetDictionary<T>(*load.cacheKey, load.environment)) {
      answer.Resolve(*cached);
      return answer;
    }
  if (auto local = load.Forced() ? nullptr : LocalObject(load))
    answer.Resolve(JSONExtensions::ConvertIntoDictionary<T>(*local));
  GetInternetObject(load)
      .Then([load, answer](const std::shared_ptr<JSONObject>& object) mutable {
        Map records = JSONExtensions::ConvertIntoDictionary<T>(*object);
        if (load.cacheKey)
          DataCache::CacheDictionary(*load.cacheKey, records, load.nbCacheTime, load.timeUnit,
                                     false, load.environment);
        answer.Resolve(records);
      })
      .Catch([answer](std::exception_ptr error) mutable { answer.Reject(error); });
  return answer;
}

}  // namespace cf
