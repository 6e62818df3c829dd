/*
 * Restores a cache entry from JSON, writes it back and decides whether it still counts. Init
 * brings stored data into the array form that the record conversions work on, while IsValid checks
 * presence and then age.
 */
#include "persistence/cached_data.h"

#include "engine/core/engine.h"

namespace cf {

void CachedData::Init(const std::shared_ptr<JSONObject>& json) {
  // Set before the null check, so even an entry without JSON is marked as read back.
  fromCache = true;
  if (!json) return;
  data = json->Get("data");
  lifetime = (*json)["lifetime"].AsLong();
  date = (*json)["date"].AsDouble();
  if (JSONExtensions::IsAbsent(data)) return;
  if (data->IsObject()) {
    auto items = MakeJSONArray();
    items->Add(data);
    data = items;
  } else if (data->IsString()) {
    data = JSONNode::Parse(data->Value());
  }
}

std::shared_ptr<JSONObject> CachedData::ToJSON() const {
  auto json = MakeJSONObject();
  json->Add("data", data);
  json->Add("lifetime", lifetime);
  json->Add("date", date);
  return json;
}

bool CachedData::IsValid() const {
  if (JSONExtensions::IsAbsent(data)) return false;
  if (lifetime < 0) return true;
  const auto now = static_cast<double>(Engine::Current().Time().UnixMilliseconds());
  // With date 1000 and lifetime 500 the items count at 1499 but no longer at 1500.
  return now - date < static_cast<double>(lifetime);
}

bool CachedData::IsValid(JSONPtr& valid) const {
  const bool isValid = IsValid();
  valid = isValid ? data : nullptr;
  return isValid;
}

std::shared_ptr<JSONArray> CachedData::GetJSONArray() const {
  return std::dynamic_pointer_cast<JSONArray>(data);
}

}  // namespace cf
