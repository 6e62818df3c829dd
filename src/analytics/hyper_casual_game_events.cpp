/*
 * Turns the start and end of a game into analytics events and keeps per-mode progress across
 * games. StartGame notes the mode, level and start time and raises either the attempt or the retry
 * count; EndGame takes no mode or level, so it reads them back from the centre and must follow a
 * StartGame. The counts live in one record held by an engine static, loaded on first use and
 * cached at each completed EndGame. General events go to the gameplay providers, the finer ones to
 * the list from TheOthers.
 */
#include "analytics/hyper_casual_game_events.h"

#include <map>
#include <stdexcept>

#include "analytics/analytics_center.h"
#include "persistence/data_cache.h"
#include "startup/services.h"
#include "toolkit/game_timer.h"

namespace cf {

namespace {

using Counts = std::map<std::string, int32_t>;

/// The stored counts: {"numberOfRetries": {...}, "lastStageCleared": {...},
/// "numberOfAttempt": {...}}.
class HyperCasualRecord final : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  void Init(const std::shared_ptr<JSONObject>& json) override {
    if (!json) return;
    Read(*json, "numberOfRetries", numberOfRetry);
    Read(*json, "lastStageCleared", lastStageCleared);
    Read(*json, "numberOfAttempt", numberOfAttempt);
  }
  std::shared_ptr<JSONObject> ToJSON() const override {
    auto json = MakeJSONObject();
    json->Set("numberOfRetries", Write(numberOfRetry));
    json->Set("lastStageCleared", Write(lastStageCleared));
    json->Set("numberOfAttempt", Write(numberOfAttempt));
    return json;
  }

  Counts lastStageCleared, numberOfAttempt, numberOfRetry;

 private:
  // Adds the numeric entries of one stored object to the counts. A key that holds no object, or an
  // entry that is no number, is skipped, so a partly readable record still yields the rest.
  static void Read(const JSONObject& json, std::string_view key, Counts& counts) {
    if (const JSONObject* object = json[key].AsObject())
      for (const auto& [name, value] : object->Entries())
        if (value->IsNumber()) counts[name] = value->AsInt();
  }
  static std::shared_ptr<JSONObject> Write(const Counts& counts) {
    auto object = MakeJSONObject();
    for (const auto& [name, value] : counts) object->Set(name, JSONNode::MakeInteger(value));
    return object;
  }
};

// A null record means that nothing is loaded yet; Init tests it in place of a separate flag.
struct HyperCasualState {
  std::shared_ptr<HyperCasualRecord> record;
  float timeGameStarted = 0;
};

HyperCasualState& State() { return Engine::Current().Static<HyperCasualState>(); }

/// `parameters` with every custom parameter whose key is not there yet.
AnalyticsParameters With(AnalyticsParameters parameters, const AnalyticsParameters& custom) {
  // The event's own values win: a custom "score" cannot replace the score being sent, while a key
  // the event lacks is added.
  for (const auto& [key, value] : custom)
    if (!parameters.Has(key)) parameters.Set(key, value);
  return parameters;
}

std::vector<std::string> TheOthers() {
  return AnalyticsCenter::GetGamePlayProviders(ProvidersNaming::AMPLITUDE);
}

}  // namespace

AnalyticsCenter& HyperCasualGameEvents::Center() { return AnalyticsCenter::OfServices(); }

void HyperCasualGameEvents::Init() {
  HyperCasualState& state = State();
  if (state.record) return;
  state.record = DataCache::GetOne<HyperCasualRecord>(CACHE_KEY);
  // With nothing cached, an empty record stands in, so later code can use the pointer without a
  // test.
  if (!state.record) state.record = std::make_shared<HyperCasualRecord>();
}

void HyperCasualGameEvents::StartGame(const std::string& modeName, int32_t level,
                                      const AnalyticsParameters& customParameters) {
  // Without a skin no PLAY_SKIN event is sent, and "skin name" reads "NONE".
  StartGame(modeName, level, std::nullopt, customParameters);
}

void HyperCasualGameEvents::StartGame(const std::string& modeName, int32_t level,
                                      const std::optional<std::string>& skinName,
                                      const AnalyticsParameters& customParameters) {
  Init();
  HyperCasualState& state = State();
  AnalyticsCenter& center = Center();
  state.timeGameStarted = GameTimer::GetTime();
  // EndGame finds the level and mode here, so another start before the end replaces the game being
  // measured.
  center.lastLevelStarted = level;
  center.lastModeNameStarted = modeName;
  HyperCasualRecord& record = *state.record;
  // Retries are counted per mode and level, attempts per mode alone: level 12 of "Classic" has the
  // retry key "Classic12".
  const std::string retryKey = modeName + std::to_string(level);
  int32_t& attempts = record.numberOfAttempt.try_emplace(modeName, 0).first->second;
  int32_t& retries = record.numberOfRetry.try_emplace(retryKey, 0).first->second;
  // The start value -1 makes level 0 count as not yet cleared. These insertions also provide the
  // mode's entries that EndGame reads with at(), which throws when one is absent.
  const int32_t cleared = record.lastStageCleared.try_emplace(modeName, -1).first->second;
  // With level 3 as the last cleared, starting level 4 raises the mode's attempts, while starting
  // level 3 or 2 raises that level's retries. The references change the record itself, and the
  // event below carries the raised number.
  if (cleared < level)
    ++attempts;
  else
    ++retries;
  if (skinName) center.SendEvent(PLAY_SKIN, TheOthers(), 1, {{"name", *skinName}});
  center.SendGamePlayEvent(
      GAME_STARTED, 1,
      With({{"skin name", skinName.value_or("NONE")}, {"attempt", attempts}, {"retry", retries}},
           customParameters));
}

void HyperCasualGameEvents::EndGameSuccess(int32_t score,
                                           const AnalyticsParameters& customParameters) {
  EndGame(COMPLETION_STATUS::COMPLETE, score, std::nullopt, 100, customParameters);
}

void HyperCasualGameEvents::EndGameFailed(const std::optional<std::string>& deathItem,
                                          float completionRate,
                                          const AnalyticsParameters& customParameters) {
  // A failed game has no score of its own and reports -1.
  EndGame(COMPLETION_STATUS::FAIL, -1, deathItem, completionRate, customParameters);
}

void HyperCasualGameEvents::EndGame(COMPLETION_STATUS status, int32_t score,
                                    const std::optional<std::string>& deathItem,
                                    float completionRate,
                                    const AnalyticsParameters& customParameters) {
  Init();
  HyperCasualState& state = State();
  AnalyticsCenter& center = Center();
  // A negative level counts as never started, so a game begun with one is refused here too.
  if (!center.lastModeNameStarted || center.lastLevelStarted < 0)
    throw std::logic_error("a game ends that never started");
  const std::string mode = *center.lastModeNameStarted;
  const int32_t level = center.lastLevelStarted;
  HyperCasualRecord& record = *state.record;
  const float time = GameTimer::GetTime() - state.timeGameStarted;
  center.SendGamePlayEvent(
      GAME_ENDED, 1,
      With({{"score", score},
            {"status", std::string(status == COMPLETION_STATUS::COMPLETE ? "COMPLETE" : "FAIL")},
            {"death item", deathItem.value_or("NONE")},
            {"completion", completionRate},
            {"time", time}},
           customParameters));
  center.SendEvent(GAME_SCORE, TheOthers(), 1, {{"score", score}});
  // A reference, so that the assignment below moves the stored progress.
  int32_t& cleared = record.lastStageCleared.at(mode);
  if (cleared < level) {
    int32_t& attempts = record.numberOfAttempt.at(mode);
    // Sent before the reset below, so it carries the attempts used. With level 3 cleared and 2
    // attempts at level 4, a failure sends 2 and keeps it; a completion sends 2, sets the cleared
    // level to 4 and the attempts to 0, and the next start at level 5 is attempt 1.
    center.SendEvent(GAME_ATTEMPT, TheOthers(), static_cast<float>(attempts));
    if (status == COMPLETION_STATUS::COMPLETE) {
      center.SendEvent(GAME_REACHED, TheOthers(), 1);
      cleared = level;
      attempts = 0;
      center.SetUserProperty(GAME_REACHED, std::optional<int32_t>(level), TheOthers());
    }
  } else {
    // The level was cleared before, so win or lose, the progress and attempts stay as they are.
    center.SendEvent(GAME_RETRY, TheOthers(), 1);
  }
  // Follows the updates above, so the cached record holds the new cleared level and the reset
  // attempts. StartGame does not cache; the counts it raises are handed over here.
  DataCache::CacheOne(CACHE_KEY, state.record, -1, TIME_UNIT::Milliseconds, false);
  center.SendEvent(GAME_TIME, TheOthers(), time);
}

}  // namespace cf
