#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/record_json.h"
#include "engine/core/reflection.h"
#include "persistence/cached_data.h"
#include "toolkit/json_extensions.h"
#include "toolkit/workspace_settings.h"

namespace cf {

/// A unit of duration, as its number of milliseconds.
enum class TIME_UNIT : int64_t {
  Milliseconds = 1,
  Seconds = 1'000,
  Minutes = 60'000,
  Hours = 3'600'000,
  Days = 86'400'000,
  Months = 2'592'000'000,  ///< 30 days.
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// Names of the plain types in the full names of the wrapper records; null for other types.
template <class T>
inline constexpr const char* plainName = nullptr;
template <>
inline constexpr const char* plainName<bool> = "bool";
template <>
inline constexpr const char* plainName<int8_t> = "int8";
template <>
inline constexpr const char* plainName<uint8_t> = "uint8";
template <>
inline constexpr const char* plainName<int16_t> = "int16";
template <>
inline constexpr const char* plainName<uint16_t> = "uint16";
template <>
inline constexpr const char* plainName<int32_t> = "int32";
template <>
inline constexpr const char* plainName<uint32_t> = "uint32";
template <>
inline constexpr const char* plainName<int64_t> = "int64";
template <>
inline constexpr const char* plainName<uint64_t> = "uint64";
template <>
inline constexpr const char* plainName<float> = "float";
template <>
inline constexpr const char* plainName<double> = "double";
template <>
inline constexpr const char* plainName<std::string> = "string";

/// A readable name of T, unique among the types of one engine, for the wrapper records.
template <class T>
std::string CachedTypeName() {
  if constexpr (plainName<T> != nullptr) {
    return plainName<T>;
  } else if constexpr (IsVector<T>::value) {
    return "List<" + CachedTypeName<typename T::value_type>() + ">";
  } else if constexpr (Described<T>) {
    return CurrentTypes().template Get<T>().FullName();
  } else {
    if constexpr (std::is_enum_v<T>)
      if (const EnumInfo* info = FindCurrentEnumInfo(typeid(T))) return info->FullName();
    return typeid(T).name();
  }
}

template <class T>
constexpr bool IsStorableElement() {
  return (Described<T> && !std::is_base_of_v<Object, T>) || std::is_enum_v<T> ||
         std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;
}

}  // namespace detail

/// The game's store on the device, over the engine's stored preferences (Preferences). It has two
/// sides: typed values, and a cache of JSON entries with lifetimes (further below). All
/// operations are static and act on the engine in use.
///
/// The typed side keeps values under the caller's own key, each with an optional expiry, and the
/// list of every key it has written. It runs on the main thread.
///
/// Stored forms: an int, float or text as that preference; a bool as the int 1 or 0; a 64-bit
/// integer as its decimal text ("-42"); a record T as the JSON text of Cache<T>,
/// {"value": ...}; a dictionary as that of DictionaryCache<K, V>, {"keys": [...], "values": [...]}
/// in the map's order.
///
/// A value written with a duration also gets a companion 64-bit integer under key + "_date": the
/// Unix milliseconds until which it counts. Only the GetTemporary reads look at it; the plain
/// reads still give the value once it expired, and nothing deletes expired values.
///
/// What must be parsed (64-bit integers, records, dictionaries) is also kept in memory, typed,
/// once written in this run, and read from there. Reading such a key as another type than it was
/// written with in this run is a programming error: InvalidCastError.
///
/// The key list lives in memory; Save writes it under "DataCache_Keys" ({"value": [...]}) and
/// flushes the preferences to disk. After the first scene has loaded (see RegisterPersistence),
/// Save runs at every loss of focus. The store works before then too: the list that earlier runs
/// saved is read at first use, and keys written before the start join it.
///
/// The JSON side keeps one CachedData entry under each key: JSON items, normally an array, with
/// a lifetime in milliseconds (negative: forever) and the time they were written. An entry is
/// stored as the compact text {"data": [...], "lifetime": -1, "date": 1700000000000} under its
/// stored key (GetCacheKey): the environment's name, "_" and the key ("LOCAL_" + key in the
/// running game), or the key alone under PRODUCTION and for "WORKSPACE_SETTINGS" and "SYMBOLS".
/// Entries not kept on logout are listed in the logout list, stored as the JSON array of their
/// keys under the stored key of "key_for_keys"; RemoveAll removes them. An entry that has expired
/// reads as none but stays stored: nothing deletes it.
///
/// The JSON side may be used from any thread. Memory changes at once, under a lock; the writes
/// to the preferences happen on the main thread, at once there, or, from elsewhere, at the next
/// update (and at the engine's end, so none is lost), in the order in which they were asked for.
/// A write that a later one of the same stored key replaces before it runs writes nothing. Only
/// the main thread reads the preferences: off it, a read of an entry that is not in memory yet
/// throws std::logic_error. The logout list is read on the main thread at first use, which
/// RegisterPersistence makes; a first use elsewhere throws std::logic_error. Records handed to
/// the cache, and records it gives out, stand in its entries: change them on one thread only.
class DataCache {
 public:
  /// How a record is stored.
  template <class T>
  struct Cache {
    T value{};
    static void Describe(TypeBuilder<Cache>& type) {
      type.Named("Pellix.DataCache.Cache<" + detail::CachedTypeName<T>() + ">")
          .Field("value", &Cache::value);
    }
  };

  /// How a dictionary is stored: its keys and values, index by index.
  template <class K, class V>
  struct DictionaryCache {
    std::vector<K> keys;
    std::vector<V> values;
    static void Describe(TypeBuilder<DictionaryCache>& type) {
      type.Named("Pellix.DataCache.DictionaryCache<" + detail::CachedTypeName<K>() + "," +
                 detail::CachedTypeName<V>() + ">")
          .Field("keys", &DictionaryCache::keys)
          .Field("values", &DictionaryCache::values);
    }
  };

  /// Thrown when a key held in memory is read as another type than it was written with.
  class InvalidCastError : public std::logic_error {
   public:
    using std::logic_error::logic_error;
  };

  static constexpr std::string_view CacheKeysKey = "DataCache_Keys";
  static constexpr std::string_view TemporaryKeySuffix = "_date";

  // Writing. Each form lists the key; with a duration, the value counts for `duration` units
  // from now.

  static void SetInt(std::string_view key, int32_t value);
  static void SetInt(std::string_view key, int32_t value, int duration, TIME_UNIT unit);
  static void SetFloat(std::string_view key, float value);
  static void SetFloat(std::string_view key, float value, int duration, TIME_UNIT unit);
  static void SetString(std::string_view key, std::string_view value);
  static void SetString(std::string_view key, std::string_view value, int duration, TIME_UNIT unit);
  static void SetBool(std::string_view key, bool value);
  static void SetBool(std::string_view key, bool value, int duration, TIME_UNIT unit);
  static void SetLong(std::string_view key, int64_t value);
  static void SetLong(std::string_view key, int64_t value, int duration, TIME_UNIT unit);

  template <class T>
  static void SetObject(std::string_view key, const T& value) {
    static_assert(IsSupportedType<T>(), "a reflected record, enumeration, number, text or list");
    StoreTyped(key, ToJsonText(Cache<T>{value}), value);
    AddCacheKey(key);
  }
  template <class T>
  static void SetObject(std::string_view key, const T& value, int duration, TIME_UNIT unit) {
    SetObject(key, value);
    SetExpiry(key, duration, unit);
  }

  template <class K, class V>
  static void SetDictionary(std::string_view key, const std::map<K, V>& dictionary) {
    DictionaryCache<K, V> stored;
    for (const auto& [k, v] : dictionary) {
      stored.keys.push_back(k);
      stored.values.push_back(v);
    }
    StoreTyped(key, ToJsonText(stored), dictionary);
    AddCacheKey(key);
  }
  template <class K, class V>
  static void SetDictionary(std::string_view key, const std::map<K, V>& dictionary, int duration,
                            TIME_UNIT unit) {
    SetDictionary(key, dictionary);
    SetExpiry(key, duration, unit);
  }

  // Reading. A key that holds no such value gives the fallback.

  static int32_t GetInt(std::string_view key, int32_t fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static bool GetBool(std::string_view key, bool fallback = false);
  /// Throws std::invalid_argument when the stored text is not a decimal integer, and
  /// std::out_of_range when it is beyond 64 bits.
  static int64_t GetLong(std::string_view key, int64_t fallback = 0);

  /// None when the key holds no text or an empty one. Throws ContentError when the text is not
  /// the record's stored form.
  template <class T>
  static std::optional<T> GetObject(std::string_view key) {
    static_assert(IsSupportedType<T>(), "a reflected record, enumeration, number, text or list");
    if (const std::any* held = Mirrored(key)) return MirroredAs<T>(*held, key);
    std::optional<std::string> text = StoredText(key);
    if (!text) return std::nullopt;
    Cache<T> stored;
    FromJsonText(*text, stored);
    return std::move(stored.value);
  }
  template <class T>
  static T GetObject(std::string_view key, T fallback) {
    std::optional<T> value = GetObject<T>(key);
    return value ? std::move(*value) : std::move(fallback);
  }

  /// Like GetObject. Throws ContentError when the two arrays differ in length.
  template <class K, class V>
  static std::optional<std::map<K, V>> GetDictionary(std::string_view key) {
    using Map = std::map<K, V>;
    if (const std::any* held = Mirrored(key)) return MirroredAs<Map>(*held, key);
    std::optional<std::string> text = StoredText(key);
    if (!text) return std::nullopt;
    DictionaryCache<K, V> stored;
    FromJsonText(*text, stored);
    if (stored.keys.size() != stored.values.size())
      throw ContentError(
          CurrentTypes().Get<DictionaryCache<K, V>>().FullName(), {},
          "the dictionary under '" + std::string(key) + "' has not one value for each key");
    Map dictionary;
    for (size_t i = 0; i < stored.keys.size(); ++i)
      dictionary[std::move(stored.keys[i])] = std::move(stored.values[i]);
    return dictionary;
  }
  template <class K, class V>
  static std::map<K, V> GetDictionary(std::string_view key, std::map<K, V> fallback) {
    std::optional<std::map<K, V>> value = GetDictionary<K, V>(key);
    return value ? std::move(*value) : std::move(fallback);
  }

  // Reading with expiry: the value as the plain read gives it while now is strictly before the
  // key's expiry, else the fallback (also when the key has no expiry).

  static int32_t GetTemporaryInt(std::string_view key, int32_t fallback = 0);
  static float GetTemporaryFloat(std::string_view key, float fallback = 0);
  static std::string GetTemporaryString(std::string_view key, std::string_view fallback = "");
  static bool GetTemporaryBool(std::string_view key, bool fallback = false);
  static int64_t GetTemporaryLong(std::string_view key, int64_t fallback = 0);
  template <class T>
  static std::optional<T> GetTemporaryObject(std::string_view key) {
    return IsUnexpired(key) ? GetObject<T>(key) : std::nullopt;
  }
  template <class T>
  static T GetTemporaryObject(std::string_view key, T fallback) {
    return IsUnexpired(key) ? GetObject<T>(key, std::move(fallback)) : std::move(fallback);
  }
  template <class K, class V>
  static std::optional<std::map<K, V>> GetTemporaryDictionary(std::string_view key) {
    return IsUnexpired(key) ? GetDictionary<K, V>(key) : std::nullopt;
  }
  template <class K, class V>
  static std::map<K, V> GetTemporaryDictionary(std::string_view key, std::map<K, V> fallback) {
    return IsUnexpired(key) ? GetDictionary<K, V>(key, std::move(fallback)) : std::move(fallback);
  }

  // The key list and the store as a whole.

  /// Lists the key, if it is not yet.
  static void AddCacheKey(std::string_view key);
  /// Every key written, in the order first written, expiry companions included.
  static const std::vector<std::string>& GetSavedKeys();
  /// Writes the key list when it changed, then flushes the preferences to disk.
  static void Save();
  /// Forgets one key: from the list, from memory and from the preferences (its expiry stays).
  static void DeleteKey(std::string_view key);
  /// Deletes every listed key and the list itself from the preferences, forgets all, flushes.
  static void DeleteDataCache();

  /// Now, in Unix milliseconds (UTC).
  static int64_t GetTimeStamp();
  static int64_t GetTimeStamp(int duration, TIME_UNIT unit);
  static int64_t GetTimeStamp(int64_t offsetMilliseconds);

  /// Whether T can be stored as an object: a reflected record, an enumeration, a number, a text,
  /// or a list of these.
  template <class T>
  static constexpr bool IsSupportedType() {
    if constexpr (detail::IsVector<T>::value)
      return detail::IsStorableElement<typename T::value_type>();
    else
      return detail::IsStorableElement<T>();
  }

  // Conversions: move a value of the JSON cache (current environment) into the typed side under
  // the same key, which is then listed. A key whose entry has no value is left alone.

  /// The "value" member as an int, float, 64-bit integer, text or bool, with the typed setter.
  static void ConvertIntKey(std::string_view key);
  static void ConvertFloatKey(std::string_view key);
  static void ConvertLongKey(std::string_view key);
  static void ConvertStringKey(std::string_view key);
  static void ConvertBoolKey(std::string_view key);
  /// The "value" member in the stored form of a record: {"value": its JSON}, as GetObject reads
  /// it.
  static void ConvertListKey(std::string_view key);
  static void ConvertArrayKey(std::string_view key);
  static void ConvertSerializableTypeKey(std::string_view key);
  /// The cached object (or its "value" member when that is an object) in the stored form of a
  /// dictionary, {"keys": [...], "values": [...]} in the object's order, as GetDictionary reads
  /// it. A key that is a JSON number is written as that number, any other as a text.
  static void ConvertDictionaryKey(std::string_view key);
  /// Whether a conversion is running.
  static bool IsTransferingData();

  /// The start: from now on, every loss of focus saves. Run once after the first scene has
  /// loaded; later calls do nothing.
  static void Start();
  static bool IsInitialized();
  /// When set, the store logs its start and every save.
  static bool IsDebugging();
  static void SetDebugging(bool debugging);

  // The JSON side --------------------------------------------------------------------------------

  using ENVIRONMENT = WorkspaceSettings::ENVIRONMENT;
  /// None means the running game's environment (WorkspaceSettings::GetEnvironment()).
  using Environment = std::optional<ENVIRONMENT>;
  template <class T>
  using RecordDictionary = OrderedDictionary<std::string, std::shared_ptr<T>>;
  template <class T>
  using ListedRecordDictionary = OrderedDictionary<std::string, RecordList<T>>;

  /// The key under which the logout list is stored (itself prefixed).
  static constexpr std::string_view KEY_FOR_KEYS = "key_for_keys";

  /// The preference key of the entry `key` (see above).
  static std::string GetCacheKey(std::string_view key, Environment environment = {});

  // Caching. Each form replaces the entry under `key` with new items that count for `time`
  // units from now (a negative time: forever) and, unless `keepOnLogout`, lists the key in the
  // logout list.

  static void CacheJSONArray(std::string_view key, std::shared_ptr<JSONArray> array, int time = -1,
                             TIME_UNIT timeUnit = TIME_UNIT::Milliseconds,
                             bool keepOnLogout = false, Environment environment = {});
  /// Caches an array of the one object.
  static void CacheJSONObject(std::string_view key, std::shared_ptr<JSONObject> object,
                              int time = -1, TIME_UNIT timeUnit = TIME_UNIT::Milliseconds,
                              bool keepOnLogout = false, Environment environment = {});
  /// Caches the object {"value": value}, the value made a node as JSONExtensions::FromObject
  /// does (a value that gives none, or an empty text, leaves the object empty).
  template <class V>
  static void CacheValue(std::string_view key, const V& value, int time = -1,
                         TIME_UNIT timeUnit = TIME_UNIT::Milliseconds, bool keepOnLogout = false,
                         Environment environment = {}) {
    auto object = MakeJSONObject();
    object->Add("value", JSONExtensions::FromObject(value));
    CacheJSONObject(key, std::move(object), time, timeUnit, keepOnLogout, environment);
  }
  /// Caches an array of the records themselves, so that later reads in this run give the same
  /// records. No list (null) removes the entry.
  template <JSONRecord T>
  static void CacheList(std::string_view key, const RecordList<T>* list, int time = -1,
                        TIME_UNIT timeUnit = TIME_UNIT::Milliseconds, bool keepOnLogout = false,
                        Environment environment = {}) {
    if (!list) {
      RemoveOne(key, environment);
      return;
    }
    CacheJSONArray(key, JSONExtensions::SetIntoJSONArray(*list), time, timeUnit, keepOnLogout,
                   environment);
  }
  template <JSONRecord T>
  static void CacheList(std::string_view key, const RecordList<T>& list, int time = -1,
                        TIME_UNIT timeUnit = TIME_UNIT::Milliseconds, bool keepOnLogout = false,
                        Environment environment = {}) {
    CacheList(key, &list, time, timeUnit, keepOnLogout, environment);
  }
  /// CacheList of the one record.
  template <JSONRecord T>
  static void CacheOne(std::string_view key, std::shared_ptr<T> record, int time = -1,
                       TIME_UNIT timeUnit = TIME_UNIT::Milliseconds, bool keepOnLogout = false,
                       Environment environment = {}) {
    const RecordList<T> list{std::move(record)};
    CacheList(key, &list, time, timeUnit, keepOnLogout, environment);
  }
  /// Caches the dictionary's JSON object (DictionnaryExtensions::ConvertToJSON) as one object: a
  /// dictionary of text to records, or, for CacheListedDictionary, to lists of records.
  template <class Dictionary>
  static void CacheDictionary(std::string_view key, const Dictionary& dictionary, int time = -1,
                              TIME_UNIT timeUnit = TIME_UNIT::Milliseconds,
                              bool keepOnLogout = false, Environment environment = {}) {
    CacheJSONObject(key, DictionnaryExtensions::ConvertToJSON(dictionary), time, timeUnit,
                    keepOnLogout, environment);
  }
  template <class Dictionary>
  static void CacheListedDictionary(std::string_view key, const Dictionary& dictionary,
                                    int time = -1, TIME_UNIT timeUnit = TIME_UNIT::Milliseconds,
                                    bool keepOnLogout = false, Environment environment = {}) {
    CacheDictionary(key, dictionary, time, timeUnit, keepOnLogout, environment);
  }

  // Reading. An entry is looked for in memory, then in the preferences, whose text is then kept
  // in memory for the rest of the run. Stored text that cannot be read is logged ("Error : " and
  // the reason), and the entry removed. `record` gets the entry, also when it has expired.

  /// A copy of the items while they count and are an array; null otherwise.
  static std::shared_ptr<JSONArray> GetJSONArray(std::string_view key,
                                                 Environment environment = {});
  static std::shared_ptr<JSONArray> GetJSONArray(std::string_view key,
                                                 std::shared_ptr<CachedData>& record,
                                                 Environment environment = {});
  /// The first item as an object while the items count: the cached object itself (a record's
  /// ToJSON() for a record); null otherwise.
  static std::shared_ptr<JSONObject> GetJSONObject(std::string_view key,
                                                   Environment environment = {});
  static std::shared_ptr<JSONObject> GetJSONObject(std::string_view key,
                                                   std::shared_ptr<CachedData>& record,
                                                   Environment environment = {});
  /// The "value" member of GetJSONObject (null when it has none); `fallback` when there is no
  /// object.
  static JSONPtr GetValue(std::string_view key, JSONPtr fallback = nullptr,
                          Environment environment = {});
  /// The items as records (CachedData::ConvertToList) while they count; none otherwise. After
  /// the first read the entry holds the records, so later reads give the same ones.
  template <JSONRecord T>
  static std::optional<RecordList<T>> GetList(std::string_view key,
                                              std::shared_ptr<CachedData>& record,
                                              Environment environment = {}) {
    record = Lookup(key, environment);
    if (!record) return std::nullopt;
    const auto hold = LockEntries();
    if (!record->IsValid()) return std::nullopt;
    return record->ConvertToList<T>();
  }
  template <JSONRecord T>
  static std::optional<RecordList<T>> GetList(std::string_view key, Environment environment = {}) {
    std::shared_ptr<CachedData> record;
    return GetList<T>(key, record, environment);
  }
  /// The first item as a record while the items count; null otherwise.
  template <JSONRecord T>
  static std::shared_ptr<T> GetOne(std::string_view key, std::shared_ptr<CachedData>& record,
                                   Environment environment = {}) {
    if (!GetList<T>(key, record, environment)) return nullptr;
    const auto hold = LockEntries();
    return record->IsValid() ? record->Extract<T>() : nullptr;
  }
  template <JSONRecord T>
  static std::shared_ptr<T> GetOne(std::string_view key, Environment environment = {}) {
    std::shared_ptr<CachedData> record;
    return GetOne<T>(key, record, environment);
  }
  /// A record for each member of GetJSONObject, made with its key as identifier; none without
  /// an object.
  template <JSONRecord T>
  static std::optional<RecordDictionary<T>> GetDictionary(std::string_view key,
                                                          Environment environment = {}) {
    const std::shared_ptr<JSONObject> object = GetJSONObject(key, environment);
    if (!object) return std::nullopt;
    return JSONExtensions::ConvertIntoDictionary<T>(*object);
  }
  /// The records of each member of GetJSONObject that is an array with elements; none without
  /// an object.
  template <JSONRecord T>
  static std::optional<ListedRecordDictionary<T>> GetListedDictionary(
      std::string_view key, Environment environment = {}) {
    const std::shared_ptr<JSONObject> object = GetJSONObject(key, environment);
    if (!object) return std::nullopt;
    return JSONExtensions::ConvertIntoListedDictionary<T>(*object);
  }

  // Removing.

  /// Forgets the entry: from memory, from the logout list, and from the preferences, also when
  /// its own write has not run yet.
  static void RemoveOne(std::string_view key, Environment environment = {});
  /// Removes every entry of the logout list, the latest listed first. A failure is logged and
  /// the rest go on.
  static void RemoveAll(Environment environment = {});
  /// Forgets every entry held in memory; the stored entries and the logout list stay.
  static void ClearLists();
  /// The logout list's keys, in the order they were listed.
  static std::vector<std::string> GetKeysToRemove();
  /// Reads the logout list now, if it is not yet. Main thread; RegisterPersistence runs it.
  static void LoadKeysToRemove();

  // The stored texts themselves. Main thread; each first carries out the writes queued elsewhere.

  /// Whether the preferences hold the entry's stored key.
  static bool HasDataKey(std::string_view key, Environment environment = {});
  /// The entry's stored text; none when there is none.
  static std::optional<std::string> GetData(std::string_view key, Environment environment = {});
  /// Stores `text` under the entry's stored key and flushes the preferences to disk.
  static void StoreData(std::string_view key, std::string_view text, Environment environment = {});
  /// Deletes the entry's stored key and flushes the preferences to disk.
  static void OldDeleteKey(std::string_view key, Environment environment = {});
  /// Now, as whole Unix milliseconds in a double.
  static double GetOldTimeStamp();

 private:
  struct State;
  static State& Store();
  struct JSONState;
  struct StoreStep;
  static JSONState& JSONStore();

  /// The entry in memory, else read from the preferences and kept; null when none.
  static std::shared_ptr<CachedData> Lookup(std::string_view key, Environment environment);
  /// Holds the lock of the JSON side's memory, for reading and converting its records.
  static std::unique_lock<std::mutex> LockEntries();
  /// Queues the write of `storedKey`; the caller holds the lock.
  static bool QueueStep(JSONState& state, StoreStep step);
  /// Runs the queued writes on the main thread now, or asks for a run at the next update.
  static void RunOrScheduleSteps(JSONState& state, bool scheduleRun);
  /// Runs every queued write in order. Main thread.
  static void RunSteps(JSONState& state);
  static void SetTransferingData(bool transferring);

  /// The value held in memory for the key, or null.
  static const std::any* Mirrored(std::string_view key);
  /// Stores the text under the key and holds `typed` in memory.
  static void StoreText(std::string_view key, const std::string& text, std::any typed);
  template <class T>
  static void StoreTyped(std::string_view key, const std::string& text, const T& value) {
    StoreText(key, text, std::any(value));
  }
  /// The key's stored text; none when it holds no text or an empty one.
  static std::optional<std::string> StoredText(std::string_view key);
  template <class T>
  static T MirroredAs(const std::any& held, std::string_view key) {
    if (const T* value = std::any_cast<T>(&held)) return *value;
    ThrowMismatch(key, detail::CachedTypeName<T>());
  }
  [[noreturn]] static void ThrowMismatch(std::string_view key, const std::string& asked);

  static void SetExpiry(std::string_view key, int duration, TIME_UNIT unit);
  static bool IsUnexpired(std::string_view key);
};

}  // namespace cf
