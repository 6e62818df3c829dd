#include "cloud/application.h"

#include <charconv>
#include <set>

#include "engine/core/engine.h"

namespace cf {

namespace {

constexpr const char* kPasswordKey = "androidKeystorePassword";

std::optional<std::string> TextOrNone(const JSONObject& json, std::string_view key) {
  if (json[key].IsAbsent()) return std::nullopt;
  return json[key].Value();
}

std::optional<int32_t> Decimal(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::shared_ptr<JSONObject> ParseObject(const std::string& text) {
  try {
    return std::dynamic_pointer_cast<JSONObject>(JSONNode::Parse(text));
  } catch (const JSONParseError&) {
    return nullptr;
  }
}

}  // namespace

void ApplicationStoreConfig::Init(const std::shared_ptr<JSONObject>& json) {
  const JSONObject empty;
  const JSONObject& from = json ? *json : empty;
  if (from.HasKey("iosBundleId")) iOSBundleId = from["iosBundleId"].Value();
  if (from.HasKey("androidBundleId")) AndroidBundleId = from["androidBundleId"].Value();
  AndroidKeyStoreName =
      from["androidKeystoreName"].IsAbsent() ? "" : from["androidKeystoreName"].Value();
  AndroidKeyStorePassword = from[kPasswordKey].IsAbsent() ? "" : from[kPasswordKey].Value();
}

std::shared_ptr<JSONObject> ApplicationStoreConfig::ToJSON() const {
  auto json = MakeJSONObject();
  json->Set("iosBundleId", JSONNode::MakeString(iOSBundleId));
  json->Set("androidBundleId", JSONNode::MakeString(AndroidBundleId));
  json->Set("androidKeystoreName", JSONNode::MakeString(AndroidKeyStoreName));
  json->Set(kPasswordKey, JSONNode::MakeString(AndroidKeyStorePassword));
  return json;
}

Application::Application() {
  const std::string& version = Engine::Current().Device().applicationVersion;
  VersionNumber = version.empty() ? "0.1.0" : version;
}

void Application::Init(const std::shared_ptr<JSONObject>& json) {
  const JSONObject empty;
  const JSONObject& from = json ? *json : empty;
  Name = TextOrNone(from, "name");
  Slug = TextOrNone(from, "slug");
  IconURL = TextOrNone(from, "icon_url");
  OrgSlug = TextOrNone(from, "OrganizationSlug").value_or("");
  if (!from["versionNumber"].IsAbsent()) VersionNumber = from["versionNumber"].Value();
  if (!from["buildNumber"].IsAbsent()) BuildNumber = from["buildNumber"].AsInt();
  isArchived = !from["isArchived"].IsAbsent() && from["isArchived"].AsBool();
  StoreConfig = std::make_shared<ApplicationStoreConfig>();
  StoreConfig->Init(std::dynamic_pointer_cast<JSONObject>(from.Get("storeConfig")));
  ModulesConfig.clear();
  if (const JSONObject* modules = from["modules"].AsObject())
    for (const auto& [name, config] : modules->Entries())
      if (auto object = std::dynamic_pointer_cast<JSONObject>(config))
        ModulesConfig.emplace_back(name, object);
}

std::shared_ptr<JSONObject> Application::ToJSON() const {
  auto json = MakeJSONObject();
  if (Name) json->Add("name", *Name);
  if (Slug) json->Add("slug", *Slug);
  json->Add("OrganizationSlug", OrgSlug);
  json->Add("versionNumber", VersionNumber);
  json->Add("buildNumber", BuildNumber);
  if (IconURL) json->Add("icon_url", *IconURL);
  json->Add("isArchived", isArchived);
  json->Add("storeConfig", StoreConfig ? StoreConfig->ToJSON() : MakeJSONObject());
  auto modules = MakeJSONObject();
  for (const auto& [name, config] : ModulesConfig) modules->Set(name, config);
  json->Set("modules", modules);
  return json;
}

int32_t Application::GetAndroidVersionCode() const {
  std::vector<std::string_view> parts;
  std::string_view rest = VersionNumber;
  for (size_t dot; (dot = rest.find('.')) != std::string_view::npos; rest.remove_prefix(dot + 1))
    parts.push_back(rest.substr(0, dot));
  parts.push_back(rest);
  if (parts.size() != 3) return 0;
  int32_t numbers[3];
  for (int i = 0; i < 3; ++i) {
    const std::optional<int32_t> number = Decimal(parts[i]);
    if (!number) return 0;
    numbers[i] = *number;
  }
  // 32-bit arithmetic that wraps, as the stores compute it.
  const uint32_t code =
      static_cast<uint32_t>(numbers[0]) * 1000000u + static_cast<uint32_t>(numbers[1]) * 10000u +
      static_cast<uint32_t>(numbers[2]) * 100u + static_cast<uint32_t>(BuildNumber);
  return static_cast<int32_t>(code);
}

ApplicationSettings& ApplicationSettings::Get() {
  return Engine::Current().Static<ApplicationSettings>();
}

JSONPtr ApplicationSettings::GetJSON(const std::string& key, JSONPtr fallback) const {
  const auto found = applications.find(key);
  if (key.empty() || found == applications.end()) return fallback;
  try {
    return JSONNode::Parse(found->second);
  } catch (const JSONParseError&) {
    return fallback;
  }
}

std::shared_ptr<Application> ApplicationSettings::GetApplication(
    const std::string& slug, std::shared_ptr<Application> fallback) const {
  auto object = std::dynamic_pointer_cast<JSONObject>(GetJSON(slug));
  if (!object) return fallback;
  const auto password = keystorePasswords.find(slug);
  if (password != keystorePasswords.end()) {
    auto store = std::dynamic_pointer_cast<JSONObject>(object->Get("storeConfig"));
    if (!store) object->Set("storeConfig", store = MakeJSONObject());
    store->Set(kPasswordKey, JSONNode::MakeString(password->second));
  }
  auto application = std::make_shared<Application>();
  application->Init(object);
  return application;
}

std::shared_ptr<Application> ApplicationSettings::GetSelectedApplication() const {
  if (!selectedApplication || selectedApplication->empty()) return nullptr;
  return GetApplication(*selectedApplication);
}

std::vector<std::string> ApplicationSettings::GetOrganizationsSlug() const {
  std::vector<std::string> slugs;
  std::set<std::string> seen;
  for (const auto& [slug, text] : applications)
    if (auto application = GetApplication(slug))
      if (seen.insert(application->OrgSlug).second) slugs.push_back(application->OrgSlug);
  return slugs;
}

std::vector<std::shared_ptr<Application>> ApplicationSettings::GetApplications(
    const std::string& orgSlug) const {
  std::vector<std::shared_ptr<Application>> found;
  for (const auto& [slug, text] : applications)
    if (auto application = GetApplication(slug); application && application->OrgSlug == orgSlug)
      found.push_back(application);
  return found;
}

void ApplicationSettings::Set(const std::string& slug, const std::string& text) {
  if (slug.empty()) return;
  std::shared_ptr<JSONObject> object = ParseObject(text);
  auto store = object ? std::dynamic_pointer_cast<JSONObject>(object->Get("storeConfig")) : nullptr;
  if (!store || !store->HasKey(kPasswordKey)) {
    applications[slug] = text;
    return;
  }
  const std::string password = (*store)[kPasswordKey].Value();
  if (password.empty())
    keystorePasswords.erase(slug);
  else
    keystorePasswords[slug] = password;
  store->Remove(kPasswordKey);
  applications[slug] = object->ToString();
}

void ApplicationSettings::Set(const std::string& slug, const Application& application) {
  Set(slug, application.ToJSON()->ToString());
}

void ApplicationSettings::Remove(const std::string& slug) {
  applications.erase(slug);
  keystorePasswords.erase(slug);
}

void ApplicationSettings::RemoveAllApplications() {
  applications.clear();
  keystorePasswords.clear();
}

}  // namespace cf
