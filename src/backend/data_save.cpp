#include "backend/data_save.h"

#include <optional>

#include "backend/data_loader.h"
#include "backend/request_handler.h"
#include "engine/core/engine.h"
#include "persistence/data_cache.h"

namespace cf {

struct DataSave::Store {
  explicit Store(Engine& engine) : engine(engine) {
    _lastPushDateTime = engine.Time().UnixMilliseconds();
    // Read the keys of earlier runs first, so that this run's first write keeps them.
    if (auto saved = DataCache::GetJSONArray(CACHE_KEY))
      for (const JSONPtr& key : saved->Items()) _cachedKey.push_back(key->Value());
  }
  Engine& engine;
  std::vector<std::string> _cachedKey;
  std::map<std::string, std::string> _cachedData;
  bool TimePushEnabled = true;
  bool SetPushEnabled = true;
  int MAX_TIME_PUSH = DEFAULT_MAX_TIME_PUSH;
  int MAX_SET_PUSH = DEFAULT_MAX_SET_PUSH;
  int _currentNbSet = 0;
  int64_t _lastPushDateTime = 0;  ///< Unix milliseconds.
};

DataSave::Store& DataSave::Instance() { return Engine::Current().Static<Store>(); }

const std::vector<std::string>& DataSave::Keys() { return Instance()._cachedKey; }

void DataSave::AddKey(const std::string& key, bool keepOnLogout) {
  Store& store = Instance();
  for (const std::string& known : store._cachedKey)
    if (known == key) return;
  store._cachedKey.push_back(key);
  auto array = MakeJSONArray();
  for (const std::string& known : store._cachedKey) array->Add(JSONNode::MakeString(known));
  DataCache::CacheJSONArray(CACHE_KEY, array, -1, TIME_UNIT::Milliseconds, keepOnLogout);
}

void DataSave::SetText(const std::string& key, const std::string& text) {
  Store& store = Instance();
  store._cachedData[key] = text;
  DataCache::CacheValue(DataCacheKey(key), text);
  AddKey(key, true);
  ++store._currentNbSet;
  const int64_t now = store.engine.Time().UnixMilliseconds();
  const bool byCount = store.SetPushEnabled && store._currentNbSet >= store.MAX_SET_PUSH;
  const bool byTime =
      store.TimePushEnabled && now - store._lastPushDateTime >= int64_t{store.MAX_TIME_PUSH} * 1000;
  if (byCount || byTime) {
    (void)Push();
    store._currentNbSet = 0;
    store._lastPushDateTime = now;
  }
}

std::string DataSave::GetText(const std::string& key) {
  if (!ExistInRam(key) && ExistInCache(key)) RetrieveFromCache(key);
  if (!ExistInRam(key))
    throw UndefinedKeyException(
        "YOU ARE TRYING TO ACCESS A KEY THAT DOESN'T EXIST THE SHAMEFUL KEY IS \u2192 " + key);
  return Instance()._cachedData.at(key);
}

bool DataSave::ExistInRam(const std::string& key) {
  const auto& data = Instance()._cachedData;
  const auto found = data.find(key);
  return found != data.end() && found->second != "null";
}

bool DataSave::ExistInCache(const std::string& key) {
  return DataCache::GetJSONObject(DataCacheKey(key)) != nullptr;
}

void DataSave::RetrieveFromCache(const std::string& key) {
  if (JSONPtr value = DataCache::GetValue(DataCacheKey(key)))
    Instance()._cachedData[key] = value->Value();
}

void DataSave::Clear(const std::string& key) {
  Instance()._cachedData.erase(key);
  DataCache::RemoveOne(DataCacheKey(key));
  (void)Push();
}

void DataSave::ClearCache() {
  Instance()._cachedData.clear();
  const std::vector<std::string> keys = Instance()._cachedKey;
  for (const std::string& key : keys) Clear(key);
}

Promise<std::shared_ptr<APIResponse>> DataSave::Push() {
  auto values = MakeJSONObject();
  for (const auto& [key, text] : Instance()._cachedData) values->Add(key, text);
  auto parameters = MakeJSONObject();
  parameters->Set("custom_user_data", values);
  return DataLoader::GetOne<APIResponse>({.route = std::string(PUSH_URL),
                                          .parameters = parameters,
                                          .needSDKInitialized = true,
                                          .nbCacheTime = 3,
                                          .timeUnit = TIME_UNIT::Hours});
}

Promise<std::shared_ptr<APIResponse>> DataSave::Pull() {
  auto keys = MakeJSONArray();
  for (const std::string& key : Instance()._cachedKey) keys->Add(JSONNode::MakeString(key));
  auto parameters = MakeJSONObject();
  parameters->Set("containers_id", keys);
  return RequestHandler::Post(std::string(PULL_URL), parameters, true)
      .Then([](const std::shared_ptr<APIResponse>& reply) {
        const JSONObject* pulled =
            reply->Data ? (*reply->Data)["custom_user_data"].AsObject() : nullptr;
        if (pulled)
          for (const auto& [key, value] : pulled->Entries()) {
            AddKey(key, false);
            const std::string text = value->ToString();
            Instance()._cachedData[key] = text;
            DataCache::CacheValue(DataCacheKey(key), text);
          }
        return reply;
      });
}

void DataSave::SetMaxTimePush(int timePush) {
  Store& store = Instance();
  store.TimePushEnabled = timePush != std::numeric_limits<int>::max();
  if (store.TimePushEnabled) store.MAX_TIME_PUSH = timePush;
}

void DataSave::SetMaxSetPush(int setPush) {
  Store& store = Instance();
  store.SetPushEnabled = setPush != std::numeric_limits<int>::max();
  if (store.SetPushEnabled) store.MAX_SET_PUSH = setPush;
}

void DataSave::DisableTimePush() { Instance().TimePushEnabled = false; }
void DataSave::DisableSetPush() { Instance().SetPushEnabled = false; }

}  // namespace cf
