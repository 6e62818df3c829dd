#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "toolkit/json_based_class.h"

namespace cf {

/// Where one application is published: its store identifiers and the Android signing key.
class ApplicationStoreConfig : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// {"iosBundleId", "androidBundleId", "androidKeystoreName", "androidKeystorePassword"}.
  std::shared_ptr<JSONObject> ToJSON() const override;

  std::string iOSBundleId;
  std::string AndroidBundleId;
  std::string AndroidKeyStoreName;
  /// Secret. Travels in the JSON form to and from the back-end only; the stored copies of a
  /// record leave it out (see ApplicationSettings).
  std::string AndroidKeyStorePassword;
};

/// One game of the back-end: its names, owner, version and store identifiers.
class Application : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  /// VersionNumber starts as the engine's application version ("0.1.0" when it has none).
  Application();

  /// Keys present overwrite; absent ones follow each field's rule (see the fields).
  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// {"name", "slug", "OrganizationSlug", "versionNumber", "buildNumber", "icon_url",
  /// "isArchived", "storeConfig", "modules"}, in that order.
  std::shared_ptr<JSONObject> ToJSON() const override;
  std::string GetPageIndex(std::string_view) const override { return Slug.value_or(""); }

  /// major x 1000000 + minor x 10000 + patch x 100 + BuildNumber; 0 unless the version has
  /// exactly three parts, each a decimal number.
  int32_t GetAndroidVersionCode() const;

  std::optional<std::string> Name;     ///< Absent: none.
  std::optional<std::string> Slug;     ///< Absent: none.
  std::optional<std::string> IconURL;  ///< Absent: none.
  std::string OrgSlug;                 ///< Absent: empty.
  std::string VersionNumber;           ///< Absent: unchanged.
  int32_t BuildNumber = 0;             ///< Absent: unchanged.
  bool isArchived = false;             ///< Absent: false.
  std::shared_ptr<ApplicationStoreConfig> StoreConfig = std::make_shared<ApplicationStoreConfig>();
  /// Module name to its configuration, in the order read; absent: emptied.
  std::vector<std::pair<std::string, std::shared_ptr<JSONObject>>> ModulesConfig;
};

/// The application records known on this device, as JSON texts by slug, and the selected one.
/// One per engine. The stored texts never hold a keystore password: it is kept apart, in memory,
/// for the run, and given back to the records read from them. Main thread.
class ApplicationSettings {
 public:
  static ApplicationSettings& Get();

  /// The parsed text under `key`; `fallback` for an empty or absent key.
  JSONPtr GetJSON(const std::string& key, JSONPtr fallback = nullptr) const;
  /// A new record read from the text under `slug`; `fallback` when none or not an object.
  std::shared_ptr<Application> GetApplication(
      const std::string& slug, std::shared_ptr<Application> fallback = nullptr) const;
  /// None when no slug is selected (an empty slug counts as none).
  std::shared_ptr<Application> GetSelectedApplication() const;
  /// The distinct organisation slugs of the stored records, in slug order.
  std::vector<std::string> GetOrganizationsSlug() const;
  std::vector<std::shared_ptr<Application>> GetApplications(const std::string& orgSlug) const;

  /// Stores `text` under `slug` (an empty slug is ignored), first taking its keystore password
  /// out of it.
  void Set(const std::string& slug, const std::string& text);
  void Set(const std::string& slug, const Application& application);
  bool hasKey(const std::string& slug) const { return applications.contains(slug); }
  void Remove(const std::string& slug);
  void RemoveAllApplications();
  /// Nothing to write in a running game.
  void SaveAssets() {}

  std::string customCachePrefix;                    ///< Not used.
  std::map<std::string, std::string> applications;  ///< Slug to the record's JSON text.
  std::optional<std::string> selectedApplication;

 private:
  std::map<std::string, std::string> keystorePasswords;  ///< Slug to password; memory only.
};

}  // namespace cf
