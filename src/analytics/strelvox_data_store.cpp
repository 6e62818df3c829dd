/*
 * Converts the collector's two stored records to and from JSON. Init fills a record from the
 * stored object and ToJSON writes it back under the same keys, so a key changed on one side must
 * change on the other. Empty texts are left out when writing and come back as empty strings, not
 * as none. User properties form a nested object, and SetProperty keeps their names unique on
 * loading as well as at run time.
 */
#include "analytics/strelvox_data_store.h"

namespace cf {

namespace {

std::optional<std::string> TextAt(const JSONObject& json, std::string_view key) {
  // An absent key gives an empty string, so callers that need none, such as CommonDataStore() for
  // the A/B names, must reset it themselves.
  const JSONNode& node = json[key];
  return node.IsAbsent() ? std::string() : node.AsString();
}

/// Adds a text that is neither none nor empty.
void AddText(JSONObject& json, std::string_view key, const std::optional<std::string>& text) {
  if (text && !text->empty()) json.Add(key, *text);
}

}  // namespace

void CommonStrelvoxDataStore::Init(const std::shared_ptr<JSONObject>& json) {
  // Without JSON the record keeps the values it has.
  if (!json) return;
  userId = TextAt(*json, "user_id");
  const JSONNode& sessions = (*json)["nb_sessions"];
  // A missing or non-numeric count starts again from 0.
  nb_sessions = sessions.IsNumber() ? sessions.AsInt() : 0;
  appSlug = TextAt(*json, "app_slug");
  abTestName = TextAt(*json, "ab_test_name");
  abGroupName = TextAt(*json, "ab_group_name");
  idfa = TextAt(*json, "idfa");
  adid = TextAt(*json, "adid");
  country = TextAt(*json, "country");
  gender = TextAt(*json, "gender");
  lastSessionDate = TextAt(*json, "last_session_date");
  currentSessionDate = TextAt(*json, "current_session_date");
  installDate = TextAt(*json, "install_date");
}

std::shared_ptr<JSONObject> CommonStrelvoxDataStore::ToJSON() const {
  auto json = MakeJSONObject();
  AddText(*json, "user_id", userId);
  json->Add("nb_sessions", int64_t{nb_sessions});
  AddText(*json, "app_slug", appSlug);
  AddText(*json, "ab_test_name", abTestName);
  AddText(*json, "ab_group_name", abGroupName);
  AddText(*json, "idfa", idfa);
  AddText(*json, "adid", adid);
  AddText(*json, "country", country);
  AddText(*json, "gender", gender);
  AddText(*json, "last_session_date", lastSessionDate);
  AddText(*json, "current_session_date", currentSessionDate);
  AddText(*json, "install_date", installDate);
  return json;
}

void SpecificStrelvoxDataStore::Init(const std::shared_ptr<JSONObject>& json) {
  // Cleared before the null check, so a load without JSON drops the properties but leaves play
  // time and revenue as they were.
  userProperties.clear();
  if (!json) return;
  const JSONNode& time = (*json)["total_play_time"];
  totalPlayTime = time.IsNumber() ? time.AsFloat() : 0;
  const JSONNode& value = (*json)["ltv_iap"];
  ltv_iap = value.IsNumber() ? value.AsDouble() : 0;
  // A missing or differently typed entry gives null here, and the record then simply has no
  // properties.
  if (const JSONObject* properties = (*json)[USER_PROPERTIES].AsObject())
    for (const auto& [key, node] : properties->Entries()) SetProperty(key, node->AsString());
}

std::shared_ptr<JSONObject> SpecificStrelvoxDataStore::ToJSON() const {
  auto json = MakeJSONObject();
  json->Add("total_play_time", static_cast<double>(totalPlayTime));
  json->Add("ltv_iap", ltv_iap);
  auto properties = MakeJSONObject();
  // A property set to an empty text stays in memory but is not written, so it is gone after the
  // next load.
  for (const auto& [key, text] : userProperties)
    if (!text.empty()) properties->Add(key, text);
  json->Set(USER_PROPERTIES, properties);
  return json;
}

void SpecificStrelvoxDataStore::SetProperty(const std::string& key, std::string value) {
  // A linear search keeps the order in which names first came: setting "level" to "3" and then "4"
  // leaves one entry, "4", in its old place.
  for (auto& entry : userProperties)
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  userProperties.emplace_back(key, std::move(value));
}

}  // namespace cf
