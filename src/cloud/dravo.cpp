#include "cloud/dravo.h"

#include <array>
#include <charconv>
#include <utility>

namespace cf {

namespace {

using TextField = std::optional<std::string> Dravo::*;

/// The text fields with the keys they are read from and written under, in order around the
/// status and platform (which come after IdCardUrl) and force_display (last).
constexpr std::array<std::pair<const char*, TextField>, 5> kHead{{
    {"dravo_id", &Dravo::Id},
    {"org_slug", &Dravo::OrgSlug},
    {"slug", &Dravo::Slug},
    {"name", &Dravo::Name},
    {"id_card_url", &Dravo::IdCardUrl},
}};
constexpr std::array<std::pair<const char*, TextField>, 11> kTail{{
    {"address", &Dravo::Address},
    {"mail", &Dravo::Mail},
    {"password", &Dravo::Password},
    {"website_url", &Dravo::WebsiteUrl},
    {"contact_url", &Dravo::ContactUrl},
    {"privacy_url", &Dravo::PrivacyUrl},
    {"git_branch", &Dravo::GitBranch},
    {"phone_number", &Dravo::PhoneNumber},
    {"splash_screen_url", &Dravo::SplashScreenUrl},
    {"apple_developer_id", &Dravo::AppleDeveloperId},
    {"app_store_connect_id", &Dravo::AppStoreConnectId},
}};
constexpr const char* kWrittenBranchKey = "git_Branch";

constexpr std::array<std::pair<Dravo::STATUS, std::string_view>, 4> kStatuses{{
    {Dravo::STATUS::DRAFT, "DRAFT"},
    {Dravo::STATUS::PENDING, "PENDING"},
    {Dravo::STATUS::READY, "READY"},
    {Dravo::STATUS::KILLED, "KILLED"},
}};
constexpr std::array<std::pair<Dravo::PLATFORM, std::string_view>, 4> kPlatforms{{
    {Dravo::PLATFORM::NONE, "NONE"},
    {Dravo::PLATFORM::IOS, "IOS"},
    {Dravo::PLATFORM::ANDROID, "ANDROID"},
    {Dravo::PLATFORM::BOTH, "BOTH"},
}};

bool Truthy(const JSONNode& value) {
  return !value.IsAbsent() && !value.Value().empty() && value.Value() != "false";
}

/// A decimal number or one of the names; `fallback` when neither or not truthy.
template <class E, size_t N>
E ReadEnum(const JSONNode& value, const std::array<std::pair<E, std::string_view>, N>& names,
           E fallback) {
  if (!Truthy(value)) return fallback;
  const std::string text = value.Value();
  int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc() && end == text.data() + text.size()) return static_cast<E>(number);
  for (const auto& [item, name] : names)
    if (name == text) return item;
  return fallback;
}

template <class E, size_t N>
std::string_view NameIn(E value, const std::array<std::pair<E, std::string_view>, N>& names) {
  for (const auto& [item, name] : names)
    if (item == value) return name;
  return "";
}

}  // namespace

std::string_view Dravo::NameOf(STATUS status) { return NameIn(status, kStatuses); }
std::string_view Dravo::NameOf(PLATFORM platform) { return NameIn(platform, kPlatforms); }

void Dravo::Init(const std::shared_ptr<JSONObject>& json) {
  const JSONObject empty;
  const JSONObject& from = json ? *json : empty;
  auto read = [&](const char* key, TextField field) {
    this->*field = from[key].IsAbsent() ? std::nullopt : std::optional(from[key].Value());
  };
  for (const auto& [key, field] : kHead) read(key, field);
  for (const auto& [key, field] : kTail) read(key, field);
  if (!GitBranch && !from[kWrittenBranchKey].IsAbsent())
    GitBranch = from[kWrittenBranchKey].Value();
  Status = ReadEnum(from["status"], kStatuses, STATUS::DRAFT);
  Platform = ReadEnum(from["platform"], kPlatforms, PLATFORM::NONE);
  ForceDisplay = Truthy(from["force_display"]);
}

std::shared_ptr<JSONObject> Dravo::ToJSON() const {
  auto json = MakeJSONObject();
  auto write = [&](const char* key, TextField field) {
    if (field == &Dravo::GitBranch) key = kWrittenBranchKey;
    if (this->*field) json->Add(key, *(this->*field));
  };
  for (const auto& [key, field] : kHead) write(key, field);
  json->Add("status", std::string(NameOf(Status)));
  json->Add("platform", std::string(NameOf(Platform)));
  for (const auto& [key, field] : kTail) write(key, field);
  json->Add("force_display", ForceDisplay);
  return json;
}

void GetAllDravosData::Init(const std::shared_ptr<JSONObject>& json) {
  Token.reset();
  Dravos.clear();
  if (!json) return;
  if (!(*json)["token"].IsAbsent()) Token = (*json)["token"].Value();
  if (const JSONArray* items = (*json)["dravos"].AsArray())
    for (const JSONPtr& item : items->Items()) {
      auto dravo = std::make_shared<Dravo>();
      dravo->Init(std::dynamic_pointer_cast<JSONObject>(item));
      Dravos.push_back(std::move(dravo));
    }
}

std::shared_ptr<JSONObject> GetAllDravosData::ToJSON() const {
  auto json = MakeJSONObject();
  if (Token) json->Add("token", *Token);
  auto array = MakeJSONArray();
  for (const auto& dravo : Dravos) array->Add(dravo->ToJSON());
  json->Set("dravos", array);
  return json;
}

}  // namespace cf
