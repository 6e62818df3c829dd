#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backend/api_response.h"
#include "cloud/member.h"
#include "engine/core/promise.h"
#include "toolkit/workspace_settings.h"

namespace cf {

/// The member's sessions, one per back-end environment, their login, log-out and profile. The
/// sessions live in memory for the run only; the password serves the login call and is kept
/// nowhere. One per engine. Main thread.
class MemberController {
 public:
  using ENVIRONMENT = WorkspaceSettings::ENVIRONMENT;

  /// Made on first use with an empty session for PRODUCTION and one for LOCAL.
  static std::map<ENVIRONMENT, MemberSession>& Sessions();
  static MemberSession& Session(ENVIRONMENT environment);
  /// None: the current environment.
  static bool IsSessionOpen(std::optional<ENVIRONMENT> environment = std::nullopt);
  /// Posts the mail and password to "/public/member/login" and opens the session with the
  /// reply's data. With the session already open, sends nothing and resolves with no reply.
  static Promise<std::shared_ptr<APIResponse>> Login(const std::string& mail,
                                                     const std::string& password);
  static void LogOut();
  /// The member's organisations with their applications, from "/admin/member/get".
  static Promise<std::shared_ptr<MemberProfile>> GetProfile();
  /// GetProfile, then caches every application that is not archived.
  static Promise<std::shared_ptr<MemberProfile>> GetProfileAndAddInCache();
};

}  // namespace cf
