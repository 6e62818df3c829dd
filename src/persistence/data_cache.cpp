/*
 * Writes values under caller-chosen keys to the engine's preferences and remembers the keys, so
 * that they can all be deleted together. The state is one object per engine, reached through
 * Store(), and holds the key list, the typed values kept in memory and the flags. A write updates
 * the preferences and memory, then lists the key; a timed write goes on to store an expiry under a
 * companion key. 64-bit reads ask memory before the preferences, while the other plain reads go
 * straight to the preferences. Nothing here needs Start first; it only ties Save to the loss of
 * focus.
 */
#include "persistence/data_cache.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "engine/scene/world.h"

namespace cf {

namespace {

using KeyList = DataCache::Cache<std::vector<std::string>>;

// "score" gives "score_date". The companion is an ordinary key, so a caller's own key of that name
// would share its slot.
std::string CompanionOf(std::string_view key) {
  return std::string(key) + std::string(DataCache::TemporaryKeySuffix);
}

// Accepts the whole text or nothing: "12x" parses as 12 but stops at the x, before the end, and so
// throws, as does an empty text.
int64_t ParseLong(std::string_view key, const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Tested first because the next check takes any error at all and would report an overflow as
  // text that is no integer.
  if (error == std::errc::result_out_of_range)
    throw std::out_of_range(
        fmt::format("the data cache's '{}' holds {}, beyond a 64-bit integer", key, text));
  if (error != std::errc() || stop != end)
    throw std::invalid_argument(fmt::format(
        "the data cache's '{}' holds '{}', which is not a decimal integer; write it with SetLong",
        key, text));
  return value;
}

}  // namespace

struct DataCache::State {
  // The body runs once every member is initialized, so ReadKeyList can already use the preferences
  // and fill the list.
  explicit State(Engine& engine) : engine(engine), preferences(engine.Static<Preferences>()) {
    ReadKeyList();
  }

  // The list that earlier runs saved. Read here rather than at the start, so that keys written
  // before it (the profile is read while the first scene starts) join the list instead of being
  // dropped from it, and keys deleted before it stay out.
  void ReadKeyList() {
    const std::string text = preferences.GetString(CacheKeysKey);
    if (text.empty()) return;
    try {
      // Parsed into a local, so a text that fails halfway leaves the key list empty rather than
      // partly filled.
      KeyList stored;
      FromJsonText(text, stored);
      keys = std::move(stored.value);
    } catch (const ContentError& error) {
      // keysChanged stays false here, so the unreadable text remains stored until a key is added
      // or deleted and Save replaces it.
      engine.Logger().Warning(fmt::format(
          "the data cache's key list under {} cannot be read ({}); it starts again empty, and "
          "keys written before this run are no longer deleted with the cache",
          CacheKeysKey, error.what()));
    }
  }

  bool Lists(std::string_view key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  }

  Engine& engine;
  Preferences& preferences;
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, std::any, std::less<>> cache;  ///< Typed values written or read here.
  std::vector<std::string> keys;                       ///< In the order first written.
  // Set when a key joins or leaves the list; cleared once the stored list agrees with it again.
  bool keysChanged = false;                            ///< Since the last save.
  bool initialized = false;
  bool debugging = false;
  bool transferring = false;  ///< A conversion from the JSON side runs.
};

DataCache::State& DataCache::Store() { return Engine::Current().Static<State>(); }

// Plain values
// -------------------------------------------------------------------------------------
//
// These are never held in memory; writing one drops what memory held under its key, so that a
// later typed read cannot return the value it replaced.

void DataCache::SetInt(std::string_view key, int32_t value) {
  State& state = Store();
  state.cache.erase(std::string(key));
  state.preferences.SetInt(key, value);
  AddCacheKey(key);
}

void DataCache::SetFloat(std::string_view key, float value) {
  State& state = Store();
  state.cache.erase(std::string(key));
  state.preferences.SetFloat(key, value);
  AddCacheKey(key);
}

void DataCache::SetString(std::string_view key, std::string_view value) {
  State& state = Store();
  state.cache.erase(std::string(key));
  state.preferences.SetString(key, value);
  AddCacheKey(key);
}

// Shares the int form, so GetInt reads a stored bool as 1 or 0, and GetBool takes any int but 0 as
// true.
void DataCache::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

// The any holds exactly an int64_t, the type GetLong asks for; another integer type here would
// make that read throw InvalidCastError.
void DataCache::SetLong(std::string_view key, int64_t value) {
  StoreText(key, std::to_string(value), std::any(value));
  AddCacheKey(key);
}

// Only the forms with a duration touch the expiry. A later plain SetInt leaves the old companion
// in place, and GetTemporaryInt goes on judging the new value by it.
void DataCache::SetInt(std::string_view key, int32_t value, int duration, TIME_UNIT unit) {
  SetInt(key, value);
  SetExpiry(key, duration, unit);
}

void DataCache::SetFloat(std::string_view key, float value, int duration, TIME_UNIT unit) {
  SetFloat(key, value);
  SetExpiry(key, duration, unit);
}

void DataCache::SetString(std::string_view key, std::string_view value, int duration,
                          TIME_UNIT unit) {
  SetString(key, value);
  SetExpiry(key, duration, unit);
}

void DataCache::SetBool(std::string_view key, bool value, int duration, TIME_UNIT unit) {
  SetBool(key, value);
  SetExpiry(key, duration, unit);
}

void DataCache::SetLong(std::string_view key, int64_t value, int duration, TIME_UNIT unit) {
  SetLong(key, value);
  SetExpiry(key, duration, unit);
}

int32_t DataCache::GetInt(std::string_view key, int32_t fallback) {
  return Store().preferences.GetInt(key, fallback);
}

float DataCache::GetFloat(std::string_view key, float fallback) {
  return Store().preferences.GetFloat(key, fallback);
}

std::string DataCache::GetString(std::string_view key, std::string_view fallback) {
  return Store().preferences.GetString(key, fallback);
}

bool DataCache::GetBool(std::string_view key, bool fallback) {
  return Store().preferences.GetInt(key, fallback ? 1 : 0) != 0;
}

int64_t DataCache::GetLong(std::string_view key, int64_t fallback) {
  if (const std::any* held = Mirrored(key)) return MirroredAs<int64_t>(*held, key);
  State& state = Store();
  // Asked separately because a missing key gives the fallback, while a stored text that is empty
  // or no number must throw.
  if (!state.preferences.HasKey(key)) return fallback;
  return ParseLong(key, state.preferences.GetString(key));
}

// Expiry -----------------------------------------------------------------------------------------

void DataCache::SetExpiry(std::string_view key, int duration, TIME_UNIT unit) {
  // SetLong lists the companion too, so DeleteDataCache removes it along with the value. With now
  // at 1700000000000, 5 Minutes stores 1700000300000.
  SetLong(CompanionOf(key), GetTimeStamp(duration, unit));
  AddCacheKey(key);
}

// A key without a companion reads as 0, which lies before any present time, so it counts as
// expired. The comparison is strict: a duration of 0 has expired at once.
bool DataCache::IsUnexpired(std::string_view key) {
  return GetTimeStamp() < GetLong(CompanionOf(key));
}

int32_t DataCache::GetTemporaryInt(std::string_view key, int32_t fallback) {
  return IsUnexpired(key) ? GetInt(key, fallback) : fallback;
}

float DataCache::GetTemporaryFloat(std::string_view key, float fallback) {
  return IsUnexpired(key) ? GetFloat(key, fallback) : fallback;
}

std::string DataCache::GetTemporaryString(std::string_view key, std::string_view fallback) {
  // The explicit copy gives both branches the type std::string; with a bare view the expression
  // would become a string_view, which does not convert implicitly to the result.
  return IsUnexpired(key) ? GetString(key, fallback) : std::string(fallback);
}

bool DataCache::GetTemporaryBool(std::string_view key, bool fallback) {
  return IsUnexpired(key) ? GetBool(key, fallback) : fallback;
}

int64_t DataCache::GetTemporaryLong(std::string_view key, int64_t fallback) {
  return IsUnexpired(key) ? GetLong(key, fallback) : fallback;
}

int64_t DataCache::GetTimeStamp() { return Engine::Current().Time().UnixMilliseconds(); }

int64_t DataCache::GetTimeStamp(int duration, TIME_UNIT unit) {
  // Multiplied in 64 bits, since a single Months is 2592000000 ms, already beyond a 32-bit int. A
  // negative duration gives a time in the past.
  return GetTimeStamp() + int64_t{duration} * static_cast<int64_t>(unit);
}

int64_t DataCache::GetTimeStamp(int64_t offsetMilliseconds) {
  return GetTimeStamp() + offsetMilliseconds;
}

// Typed values in memory -------------------------------------------------------------------------

const std::any* DataCache::Mirrored(std::string_view key) {
  // The pointer leads into the map and holds until the key is erased, so callers copy the value
  // out at once.
  State& state = Store();
  auto found = state.cache.find(key);
  return found == state.cache.end() ? nullptr : &found->second;
}

// Replaces whatever type memory held, so a key may be rewritten as another type and then read as
// that one. It does not list the key; callers follow with AddCacheKey.
void DataCache::StoreText(std::string_view key, const std::string& text, std::any typed) {
  State& state = Store();
  state.preferences.SetString(key, text);
  state.cache.insert_or_assign(std::string(key), std::move(typed));
}

std::optional<std::string> DataCache::StoredText(std::string_view key) {
  std::string text = Store().preferences.GetString(key);
  if (text.empty()) return std::nullopt;
  return text;
}

// Being noreturn, it lets MirroredAs end without a return value after a failed cast.
void DataCache::ThrowMismatch(std::string_view key, const std::string& asked) {
  throw InvalidCastError(fmt::format(
      "the data cache's '{}' was written in this run as another type than {}; read it as the "
      "type it was written with",
      key, asked));
}

// The key list and the store
// -----------------------------------------------------------------------

void DataCache::AddCacheKey(std::string_view key) {
  State& state = Store();
  // Keeps the list free of duplicates and leaves keysChanged alone on a repeated write, so Save
  // need not store the same list again.
  if (state.Lists(key)) return;
  state.keys.emplace_back(key);
  state.keysChanged = true;
}

// This is the live list, not a copy: take a copy before a loop that writes or deletes keys.
const std::vector<std::string>& DataCache::GetSavedKeys() { return Store().keys; }

void DataCache::Save() {
  State& state = Store();
  if (state.keysChanged) {
    // Goes to the preferences directly, so the list never names its own key; DeleteDataCache
    // therefore deletes that key separately.
    state.preferences.SetString(CacheKeysKey, ToJsonText(KeyList{state.keys}));
    state.keysChanged = false;
  }
  // Flushes even when the list is unchanged, because values under known keys may have changed.
  state.preferences.Save();
  if (state.debugging)
    state.engine.Logger().Info(fmt::format("DataCache saved, {} keys", state.keys.size()));
}

void DataCache::DeleteKey(std::string_view key) {
  State& state = Store();
  if (auto listed = std::find(state.keys.begin(), state.keys.end(), key);
      listed != state.keys.end()) {
    state.keys.erase(listed);
    state.keysChanged = true;
  }
  // Without this, GetLong and GetObject would still find the deleted value in memory.
  state.cache.erase(std::string(key));
  state.preferences.DeleteKey(key);
}

void DataCache::DeleteDataCache() {
  State& state = Store();
  // Must run before the list is cleared, as it alone tells which preferences belong to the cache.
  // Preferences that are not listed stay.
  for (const std::string& key : state.keys) state.preferences.DeleteKey(key);
  state.preferences.DeleteKey(CacheKeysKey);
  state.keys.clear();
  state.cache.clear();
  // The empty list now matches the deleted one, so the next Save does not store an empty list.
  state.keysChanged = false;
  state.preferences.Save();
}

// Start ------------------------------------------------------------------------------------------

void DataCache::Start() {
  State& state = Store();
  // Keeps a second call from adding another handler, which would save twice at each loss of focus.
  if (state.initialized) return;
  // The handler finds the store through the engine at each call and keeps no pointer to it.
  World::Of(state.engine).focusChanged.Add(&state, [](bool focused) {
    if (!focused) Save();
  });
  state.initialized = true;
  if (state.debugging) state.engine.Logger().Info("DataCache Initialized!");
}

bool DataCache::IsInitialized() { return Store().initialized; }

bool DataCache::IsDebugging() { return Store().debugging; }

void DataCache::SetDebugging(bool debugging) { Store().debugging = debugging; }

bool DataCache::IsTransferingData() { return Store().transferring; }

// One flag for the whole store, not per key. It is private, so outside code can only read it.
void DataCache::SetTransferingData(bool transferring) { Store().transferring = transferring; }

}  // namespace cf
