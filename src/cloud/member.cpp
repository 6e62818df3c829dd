#include "cloud/member.h"

#include "engine/core/engine.h"
#include "toolkit/json_extensions.h"

namespace cf {

namespace {

std::optional<std::string> TextOrNone(const JSONObject& json, std::string_view key) {
  if (json[key].IsAbsent()) return std::nullopt;
  return json[key].Value();
}

/// The array under `key`, first put there empty when the key is absent.
JSONPtr ArrayOf(const std::shared_ptr<JSONObject>& json, std::string_view key) {
  if (!json->HasKey(key)) json->Set(key, MakeJSONArray());
  return json->Get(key);
}

template <class T>
std::vector<std::shared_ptr<T>> ReadList(const std::shared_ptr<JSONObject>& json,
                                         std::string_view key) {
  return JSONExtensions::ConvertIntoList<T>(ArrayOf(json, key)).value_or(RecordList<T>{});
}

template <class T>
std::shared_ptr<JSONArray> WriteList(const std::vector<std::shared_ptr<T>>& records) {
  auto array = MakeJSONArray();
  for (const auto& record : records)
    if (record) array->Add(record->ToJSON());
  return array;
}

}  // namespace

MemberSession::MemberSession(WorkspaceSettings::ENVIRONMENT environment)
    : Environment(environment) {
  Init(nullptr);
}

void MemberSession::Init(const std::shared_ptr<JSONObject>& json) {
  const JSONObject empty;
  const JSONObject& from = json ? *json : empty;
  Token = TextOrNone(from, "token");
  DeviceId = from.HasKey("deviceId") ? from["deviceId"].Value()
                                     : "ADMIN_" + Engine::Current().Device().uniqueIdentifier;
}

std::shared_ptr<JSONObject> MemberSession::ToJSON() const {
  auto json = MakeJSONObject();
  if (Token) json->Add("token", *Token);
  json->Add("deviceId", DeviceId);
  return json;
}

void Organization::Init(const std::shared_ptr<JSONObject>& json) {
  const std::shared_ptr<JSONObject> from = json ? json : MakeJSONObject();
  Name = TextOrNone(*from, "name");
  Slug = TextOrNone(*from, "slug");
  IconURL = TextOrNone(*from, "icon_url");
  Applications = ReadList<Application>(from, "Applications");
}

std::shared_ptr<JSONObject> Organization::ToJSON() const {
  auto json = MakeJSONObject();
  if (Name) json->Add("name", *Name);
  if (Slug) json->Add("slug", *Slug);
  if (IconURL) json->Add("icon_url", *IconURL);
  json->Set("Applications", WriteList(Applications));
  return json;
}

void MemberProfile::Init(const std::shared_ptr<JSONObject>& json) {
  Organizations = ReadList<Organization>(json ? json : MakeJSONObject(), "Organizations");
}

std::shared_ptr<JSONObject> MemberProfile::ToJSON() const {
  auto json = MakeJSONObject();
  json->Set("Organizations", WriteList(Organizations));
  return json;
}

}  // namespace cf
