// The data cache's JSON side: entries with lifetimes, their stored keys and the logout list.

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "persistence/data_cache.h"
#include "toolkit/drune_log.h"
#include "toolkit/main_thread_executor.h"
#include "toolkit/symbols_manager.h"

namespace cf {

/// A write of one stored key, carried out on the main thread.
struct DataCache::StoreStep {
  uint64_t id = 0;  ///< In the order asked for.
  std::string storedKey;
  std::shared_ptr<CachedData> record;            ///< What to write; null deletes the key.
  ENVIRONMENT environment = ENVIRONMENT::LOCAL;  ///< Where the logout list goes.
};

/// The JSON side's memory and its queue of writes. Made on the main thread (it reads the logout
/// list); every field below `lock` is guarded by it.
struct DataCache::JSONState {
  explicit JSONState(Engine& owner) : engine(owner), preferences(owner.Static<Preferences>()) {
    if (!engine.IsMainThread())
      throw std::logic_error(
          "the data cache's JSON side was first used off the main thread, where the stored "
          "preferences may not be read; call RegisterPersistence (or use it once on the main "
          "thread) first");
    ReadKeysToRemove();
    // Writes asked for elsewhere since the last update are carried out before the engine goes.
    engine.AddShutdown([this] { RunSteps(*this); });
  }

  void ReadKeysToRemove() {
    const std::string text = preferences.GetString(GetCacheKey(KEY_FOR_KEYS));
    if (text.empty()) return;
    try {
      const JSONPtr list = JSONNode::Parse(text);
      if (const JSONArray* keys = list->AsArray())
        for (const JSONPtr& key : keys->Items()) keysToRemove.push_back(key->Value());
    } catch (const JSONParseError& error) {
      engine.Logger().Warning(fmt::format(
          "the data cache's logout list under {} cannot be read ({}); it starts again empty, so "
          "entries listed in earlier runs are no longer removed at logout",
          GetCacheKey(KEY_FOR_KEYS), error.what()));
    }
  }

  bool Lists(std::string_view key) const {
    return std::find(keysToRemove.begin(), keysToRemove.end(), key) != keysToRemove.end();
  }

  /// Takes the latest listing of `key` out of the logout list; false when it was not listed.
  bool Unlist(std::string_view key) {
    const auto last = std::find(keysToRemove.rbegin(), keysToRemove.rend(), key);
    if (last == keysToRemove.rend()) return false;
    keysToRemove.erase(std::next(last).base());
    keysToRemoveChanged = true;
    return true;
  }

  std::string KeysToRemoveText() const {
    auto keys = MakeJSONArray();
    for (const std::string& key : keysToRemove) keys->Add(JSONNode::MakeString(key));
    return keys->ToString();
  }

  Engine& engine;
  Preferences& preferences;  ///< Main thread only.

  std::mutex lock;
  std::map<std::string, std::shared_ptr<CachedData>, std::less<>> cacheData;  ///< By caller key.
  std::vector<std::string> keysToRemove;  ///< The logout list, in the order listed.
  bool keysToRemoveChanged = false;       ///< Since the list was last written.
  std::deque<StoreStep> steps;            ///< Writes not yet run, in order.
  /// The latest write asked for of each stored key that has one queued: earlier ones are
  /// replaced by it and write nothing.
  std::map<std::string, uint64_t, std::less<>> latestStep;
  uint64_t nextStep = 0;
  bool runScheduled = false;  ///< A run of the queue waits for the next update.
};

DataCache::JSONState& DataCache::JSONStore() { return Engine::Current().Static<JSONState>(); }

std::unique_lock<std::mutex> DataCache::LockEntries() { return std::unique_lock(JSONStore().lock); }

void DataCache::LoadKeysToRemove() { (void)JSONStore(); }

std::string DataCache::GetCacheKey(std::string_view key, Environment environment) {
  const ENVIRONMENT in = environment.value_or(WorkspaceSettings::GetEnvironment());
  if (in == ENVIRONMENT::PRODUCTION || key == WorkspaceSettings::CACHE_KEY ||
      key == SymbolsManager::CACHE_KEY)
    return std::string(key);
  return fmt::format("{}_{}", WorkspaceSettings::NameOf(in), key);
}

// Writes -------------------------------------------------------------------------------------

bool DataCache::QueueStep(JSONState& state, StoreStep step) {
  step.id = ++state.nextStep;
  state.latestStep.insert_or_assign(step.storedKey, step.id);
  state.steps.push_back(std::move(step));
  if (state.runScheduled) return false;
  state.runScheduled = true;
  return true;
}

void DataCache::RunOrScheduleSteps(JSONState& state, bool scheduleRun) {
  if (state.engine.IsMainThread())
    RunSteps(state);  // earlier writes from elsewhere first, so the order holds
  else if (scheduleRun)
    MainThreadExecutor::ExecuteInUpdate([&state] { RunSteps(state); });
}

void DataCache::RunSteps(JSONState& state) {
  std::deque<StoreStep> batch;
  {
    std::lock_guard hold(state.lock);
    batch.swap(state.steps);
    state.runScheduled = false;
  }
  bool wrote = false;
  for (const StoreStep& step : batch) {
    std::optional<std::string> text, keysToRemove;
    {
      std::lock_guard hold(state.lock);
      const auto latest = state.latestStep.find(step.storedKey);
      if (latest == state.latestStep.end() || latest->second != step.id) continue;
      state.latestStep.erase(latest);
      if (step.record) {
        try {
          text = step.record->ToString();
        } catch (const std::exception& error) {
          // A record whose ToJSON fails: its entry stays as stored before, the others go on.
          DruneLog::LogError(error);
          continue;
        }
      }
      if (state.keysToRemoveChanged) {
        keysToRemove = state.KeysToRemoveText();
        state.keysToRemoveChanged = false;
      }
    }
    if (text)
      state.preferences.SetString(step.storedKey, *text);
    else
      state.preferences.DeleteKey(step.storedKey);
    if (keysToRemove)
      state.preferences.SetString(GetCacheKey(KEY_FOR_KEYS, step.environment), *keysToRemove);
    wrote = true;
  }
  if (wrote) state.preferences.Save();
}

void DataCache::CacheJSONArray(std::string_view key, std::shared_ptr<JSONArray> array, int time,
                               TIME_UNIT timeUnit, bool keepOnLogout, Environment environment) {
  JSONState& state = JSONStore();
  auto record =
      std::make_shared<CachedData>(std::move(array), int64_t{time} * static_cast<int64_t>(timeUnit),
                                   static_cast<double>(GetTimeStamp()));
  bool scheduleRun = false;
  {
    std::lock_guard hold(state.lock);
    state.cacheData.insert_or_assign(std::string(key), record);
    if (!keepOnLogout && !state.Lists(key)) {
      state.keysToRemove.emplace_back(key);
      state.keysToRemoveChanged = true;
    }
    scheduleRun = QueueStep(
        state, {.storedKey = GetCacheKey(key, environment),
                .record = std::move(record),
                .environment = environment.value_or(WorkspaceSettings::GetEnvironment())});
  }
  RunOrScheduleSteps(state, scheduleRun);
}

void DataCache::CacheJSONObject(std::string_view key, std::shared_ptr<JSONObject> object, int time,
                                TIME_UNIT timeUnit, bool keepOnLogout, Environment environment) {
  auto array = MakeJSONArray();
  array->Add(std::move(object));
  CacheJSONArray(key, std::move(array), time, timeUnit, keepOnLogout, environment);
}

void DataCache::RemoveOne(std::string_view key, Environment environment) {
  JSONState& state = JSONStore();
  const std::string storedKey = GetCacheKey(key, environment);
  const bool onMainThread = state.engine.IsMainThread();
  bool scheduleRun = false;
  {
    std::lock_guard hold(state.lock);
    const bool held = state.cacheData.erase(std::string(key)) > 0;
    const bool listed = state.Unlist(key);
    const bool pending = state.latestStep.contains(storedKey);
    // Off the main thread the preferences cannot be asked, so the write finds out there.
    if (onMainThread && !held && !listed && !pending && !state.preferences.HasKey(storedKey))
      return;
    scheduleRun = QueueStep(
        state, {.storedKey = storedKey,
                .environment = environment.value_or(WorkspaceSettings::GetEnvironment())});
  }
  RunOrScheduleSteps(state, scheduleRun);
}

void DataCache::RemoveAll(Environment environment) {
  const std::vector<std::string> keys = GetKeysToRemove();
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    try {
      RemoveOne(*key, environment);
    } catch (const std::exception& error) {
      DruneLog::LogError(error);
    }
  }
}

void DataCache::ClearLists() {
  JSONState& state = JSONStore();
  std::lock_guard hold(state.lock);
  state.cacheData.clear();
}

std::vector<std::string> DataCache::GetKeysToRemove() {
  JSONState& state = JSONStore();
  std::lock_guard hold(state.lock);
  return state.keysToRemove;
}

// Reads --------------------------------------------------------------------------------------

std::shared_ptr<CachedData> DataCache::Lookup(std::string_view key, Environment environment) {
  JSONState& state = JSONStore();
  {
    std::lock_guard hold(state.lock);
    if (const auto found = state.cacheData.find(key); found != state.cacheData.end())
      return found->second;
  }
  if (!state.engine.IsMainThread())
    throw std::logic_error(fmt::format(
        "the data cache's '{}' is not in memory, and the stored preferences are read on the main "
        "thread only: read it once there before reading it elsewhere",
        key));
  RunSteps(state);  // a removal asked for elsewhere must not let the old text back in
  const std::string text = state.preferences.GetString(GetCacheKey(key, environment));
  if (text.empty()) return nullptr;
  try {
    auto object = std::dynamic_pointer_cast<JSONObject>(JSONNode::Parse(text));
    if (!object) throw std::runtime_error("the stored entry is no JSON object");
    auto record = std::make_shared<CachedData>(object);
    std::lock_guard hold(state.lock);
    // A write from elsewhere since the test above is newer than the stored text.
    return state.cacheData.try_emplace(std::string(key), std::move(record)).first->second;
  } catch (const std::exception& error) {
    DruneLog::LogError("Error : " + std::string(error.what()));
    RemoveOne(key, environment);
    return nullptr;
  }
}

std::shared_ptr<JSONArray> DataCache::GetJSONArray(std::string_view key,
                                                   std::shared_ptr<CachedData>& record,
                                                   Environment environment) {
  record = Lookup(key, environment);
  if (!record) return nullptr;
  std::string text;
  {
    const auto hold = LockEntries();
    if (!record->IsValid() || !record->GetJSONArray()) return nullptr;
    text = record->data->ToString();
  }
  // Parsed again, so that the caller cannot change the cached items through the copy.
  return std::dynamic_pointer_cast<JSONArray>(JSONNode::Parse(text));
}

std::shared_ptr<JSONArray> DataCache::GetJSONArray(std::string_view key, Environment environment) {
  std::shared_ptr<CachedData> record;
  return GetJSONArray(key, record, environment);
}

std::shared_ptr<JSONObject> DataCache::GetJSONObject(std::string_view key,
                                                     std::shared_ptr<CachedData>& record,
                                                     Environment environment) {
  record = Lookup(key, environment);
  if (!record) return nullptr;
  const auto hold = LockEntries();
  const std::shared_ptr<JSONArray> items = record->GetJSONArray();
  if (!record->IsValid() || !items || items->Count() == 0) return nullptr;
  return JSONExtensions::AsObject(items->At(0));
}

std::shared_ptr<JSONObject> DataCache::GetJSONObject(std::string_view key,
                                                     Environment environment) {
  std::shared_ptr<CachedData> record;
  return GetJSONObject(key, record, environment);
}

JSONPtr DataCache::GetValue(std::string_view key, JSONPtr fallback, Environment environment) {
  const std::shared_ptr<JSONObject> object = GetJSONObject(key, environment);
  return object ? object->Get("value") : fallback;
}

// The stored texts ---------------------------------------------------------------------------

// Each first carries out the writes queued elsewhere, so that it sees and keeps their order.

bool DataCache::HasDataKey(std::string_view key, Environment environment) {
  JSONState& state = JSONStore();
  RunSteps(state);
  return state.preferences.HasKey(GetCacheKey(key, environment));
}

std::optional<std::string> DataCache::GetData(std::string_view key, Environment environment) {
  JSONState& state = JSONStore();
  RunSteps(state);
  const std::string storedKey = GetCacheKey(key, environment);
  if (!state.preferences.HasKey(storedKey)) return std::nullopt;
  return state.preferences.GetString(storedKey);
}

void DataCache::StoreData(std::string_view key, std::string_view text, Environment environment) {
  JSONState& state = JSONStore();
  RunSteps(state);
  state.preferences.SetString(GetCacheKey(key, environment), text);
  state.preferences.Save();
}

void DataCache::OldDeleteKey(std::string_view key, Environment environment) {
  JSONState& state = JSONStore();
  RunSteps(state);
  state.preferences.DeleteKey(GetCacheKey(key, environment));
  state.preferences.Save();
}

double DataCache::GetOldTimeStamp() { return static_cast<double>(GetTimeStamp()); }

}  // namespace cf
