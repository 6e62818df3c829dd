#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/json_based_class.h"

namespace cf {

/// A publishing account: the identity under which an application goes out on a store. Held in
/// memory only; nothing writes one, or its password, to storage or to a log.
class Dravo : public JSONBasedClass {
 public:
  enum class STATUS : int32_t { DRAFT = 1, PENDING = 2, READY = 3, KILLED = 4 };
  enum class PLATFORM : int32_t { NONE = 0, IOS = 1, ANDROID = 2, BOTH = 3 };

  /// "DRAFT"... and "NONE"...; the lower-cased platform names are those of the routes.
  static std::string_view NameOf(STATUS status);
  static std::string_view NameOf(PLATFORM platform);

  using JSONBasedClass::Init;
  /// Texts as they stand (none when absent). "status" and "platform" as a decimal number or as
  /// the name that writing gives, DRAFT and NONE when absent, empty or "false"; the branch from
  /// "git_branch" or, as written, "git_Branch". A null `json` counts as {}.
  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// Every field in order; the enums as their names, the branch under "git_Branch".
  std::shared_ptr<JSONObject> ToJSON() const override;

  std::optional<std::string> Id, OrgSlug, Slug, Name, IdCardUrl;
  STATUS Status = STATUS::DRAFT;
  PLATFORM Platform = PLATFORM::NONE;
  std::optional<std::string> Address, Mail;
  std::optional<std::string> Password;  ///< Secret.
  std::optional<std::string> WebsiteUrl, ContactUrl, PrivacyUrl, GitBranch, PhoneNumber,
      SplashScreenUrl, AppleDeveloperId, AppStoreConnectId;
  bool ForceDisplay = false;
};

/// The reply to the list of an organisation's publishing accounts.
class GetAllDravosData : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  void Init(const std::shared_ptr<JSONObject>& json) override;
  std::shared_ptr<JSONObject> ToJSON() const override;

  std::optional<std::string> Token;
  std::vector<std::shared_ptr<Dravo>> Dravos;
};

}  // namespace cf
