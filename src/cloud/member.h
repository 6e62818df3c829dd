#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/application.h"
#include "toolkit/json_based_class.h"
#include "toolkit/workspace_settings.h"

namespace cf {

/// A member's session with one back-end environment: the device id and token that member calls
/// carry. It lives in memory only and is never written anywhere.
class MemberSession : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  /// Logged out, with the default device id.
  explicit MemberSession(
      WorkspaceSettings::ENVIRONMENT environment = WorkspaceSettings::ENVIRONMENT::LOCAL);

  /// "token" (none when absent) and "deviceId" ("ADMIN_" + the device's identifier when absent);
  /// a null `json` counts as {}.
  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// {"token", "deviceId"}, each only when it has a value.
  std::shared_ptr<JSONObject> ToJSON() const override;
  void Open(const std::shared_ptr<JSONObject>& json) { Init(json); }
  void Close() { Token.reset(); }
  /// Does nothing: a session is never stored.
  void Save() {}
  bool IsOpen() const { return Token.has_value(); }

  std::string DeviceId;
  std::optional<std::string> Token;  ///< Secret; none: logged out.
  WorkspaceSettings::ENVIRONMENT Environment;
};

/// An organisation of the back-end with its applications.
class Organization : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// {"name", "slug", "icon_url", "Applications"}.
  std::shared_ptr<JSONObject> ToJSON() const override;
  std::string GetPageIndex(std::string_view) const override { return Slug.value_or(""); }

  std::optional<std::string> Name;
  std::optional<std::string> Slug;
  std::optional<std::string> IconURL;
  std::vector<std::shared_ptr<Application>> Applications;
};

/// What the back-end tells a member of themself: their organisations.
class MemberProfile : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// {"Organizations": [...]}.
  std::shared_ptr<JSONObject> ToJSON() const override;

  std::vector<std::shared_ptr<Organization>> Organizations;
};

}  // namespace cf
