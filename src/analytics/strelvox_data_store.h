#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/json_based_class.h"

namespace cf {

/// What every provider of the collector shares across runs: the identity, the session count,
/// the dates, the announced A/B test and the advertising id. A text that is none or empty is
/// left out of the JSON; a missing text reads back as an empty text.
class CommonStrelvoxDataStore final : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// {"user_id", "nb_sessions", "app_slug", "ab_test_name", "ab_group_name", "idfa", "adid",
  /// "country", "gender", "last_session_date", "current_session_date", "install_date"}.
  std::shared_ptr<JSONObject> ToJSON() const override;

  std::optional<std::string> userId;
  std::optional<std::string> appSlug;
  std::optional<std::string> abTestName;
  std::optional<std::string> abGroupName;
  int32_t nb_sessions = 0;
  std::optional<std::string> idfa;
  std::optional<std::string> adid;
  std::optional<std::string> country;
  std::optional<std::string> gender;
  std::optional<std::string> lastSessionDate;
  std::optional<std::string> currentSessionDate;
  std::optional<std::string> installDate;
};

/// One provider's own record: play time over all runs, purchase value, user properties.
class SpecificStrelvoxDataStore final : public JSONBasedClass {
 public:
  static constexpr const char* USER_PROPERTIES = "user_properties";
  using JSONBasedClass::Init;
  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// {"total_play_time", "ltv_iap", "user_properties": {...}}; empty properties left out.
  std::shared_ptr<JSONObject> ToJSON() const override;

  /// Sets `key` to `value`, keeping the order of first setting.
  void SetProperty(const std::string& key, std::string value);

  float totalPlayTime = 0;  ///< Seconds of focused play.
  double ltv_iap = 0;       ///< Hundredths of the currency unit.
  std::vector<std::pair<std::string, std::string>> userProperties;
};

}  // namespace cf
