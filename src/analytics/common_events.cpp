/*
 * Sends menu, reachability and session events through the analytics centre and keeps the stored
 * session count. Opening or closing a menu first calls Init, which on its first successful pass
 * raises the count, caches it and sends the reachability and session count events, so those go out
 * ahead of the first menu event. The menu name lives in the centre, while the time it opened and
 * the count live in an engine static shared by these methods. The other senders do not call Init
 * themselves.
 */
#include "analytics/common_events.h"

#include "analytics/analytics_center.h"
#include "persistence/data_cache.h"
#include "toolkit/game_timer.h"

namespace cf {

namespace {

/// The stored count: {"sessionCount": n}.
class CommonRecord final : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  void Init(const std::shared_ptr<JSONObject>& json) override {
    if (!json) return;
    const JSONNode& count = (*json)["sessionCount"];
    // A value that is not a number leaves the count at 0, so counting starts over from there.
    if (count.IsNumber()) sessionCount = count.AsInt();
  }
  std::shared_ptr<JSONObject> ToJSON() const override {
    auto json = MakeJSONObject();
    json->Set("sessionCount", JSONNode::MakeInteger(sessionCount));
    return json;
  }

  int32_t sessionCount = 0;
};

// One per engine; alreadyInit is what limits Init to a single count.
struct CommonState {
  int32_t sessionCount = 0;
  bool alreadyInit = false;
  float lastOpenedMenuTime = 0;
};

CommonState& State() { return Engine::Current().Static<CommonState>(); }

}  // namespace

const char* NetworkReachabilityName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
    // A value outside the enum leaves the switch too and is named "NotReachable".
    case NetworkReachability::NotReachable:
      break;
  }
  return "NotReachable";
}

void CommonEvents::Init() {
  CommonState& state = State();
  if (state.alreadyInit) return;
  AnalyticsCenter::OfServices();  // fails before counting when there is no centre
  auto record = DataCache::GetOne<CommonRecord>(CACHE_KEY);
  if (!record) record = std::make_shared<CommonRecord>();
  // A stored 4 becomes 5 in the record, in the state and in the cache; without a record the first
  // session is 1.
  ++record->sessionCount;
  state.sessionCount = record->sessionCount;
  // Set only after the count is taken, so an Init that throws before this point is tried again by
  // the next menu call.
  state.alreadyInit = true;
  DataCache::CacheOne(CACHE_KEY, record, -1, TIME_UNIT::Milliseconds, true);
  Reachability();
  SessionCountEvent();
}

void CommonEvents::OpenMenu(const std::string& menu) {
  Init();
  AnalyticsCenter& center = AnalyticsCenter::OfServices();
  // The previous menu must be closed before the two fields below are overwritten, since CloseMenu
  // measures from lastOpenedMenuTime: opened at 10 and replaced at 25, it reports 15.
  if (center.lastOpenedMenuName && !center.lastOpenedMenuName->empty())
    CloseMenu(*center.lastOpenedMenuName);
  center.lastOpenedMenuName = menu;
  State().lastOpenedMenuTime = GameTimer::GetTime();
  center.SendGamePlayEvent("open menu", 1, {{"name", menu}});
}

void CommonEvents::CloseMenu(const std::string& menu) {
  Init();
  const float time = GameTimer::GetTime() - State().lastOpenedMenuTime;
  AnalyticsCenter::OfServices().SendGamePlayEvent("close menu", time,
                                                  {{"name", menu}, {"time", time}});
}

void CommonEvents::Reachability() {
  const NetworkReachability reachability = NetworkReachabilityProbe::Of(Engine::Current()).probe();
  AnalyticsCenter::OfServices().SendGamePlayEvent(
      "reachability", 1, {{"status", std::string(NetworkReachabilityName(reachability))}});
}

void CommonEvents::SessionCountEvent() {
  AnalyticsCenter& center = AnalyticsCenter::OfServices();
  const std::vector<std::string> others =
      AnalyticsCenter::GetGamePlayProviders(ProvidersNaming::AMPLITUDE);
  // Init has to fill the state first; before that the count here is 0.
  const int32_t count = State().sessionCount;
  center.SendEvent("session count", others, static_cast<float>(count));
  center.SetUserProperty("session count", std::optional<int32_t>(count), others);
}

void CommonEvents::SessionTimeEvent() {
  AnalyticsCenter::OfServices().SendGamePlayEvent("session time", GameTimer::GetTime());
}

}  // namespace cf
