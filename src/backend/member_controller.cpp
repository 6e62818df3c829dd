#include "backend/member_controller.h"

#include "backend/application_controller.h"
#include "backend/data_loader.h"
#include "backend/request_handler.h"
#include "engine/core/engine.h"

namespace cf {

namespace {

struct MemberState {
  std::map<WorkspaceSettings::ENVIRONMENT, MemberSession> SESSIONS;
  bool made = false;
};

}  // namespace

std::map<MemberController::ENVIRONMENT, MemberSession>& MemberController::Sessions() {
  MemberState& state = Engine::Current().Static<MemberState>();
  if (!state.made) {
    state.made = true;
    for (ENVIRONMENT environment : {ENVIRONMENT::PRODUCTION, ENVIRONMENT::LOCAL})
      state.SESSIONS.emplace(environment, MemberSession(environment));
    RequestHandler::SetMemberLogOut(&MemberController::LogOut);
  }
  return state.SESSIONS;
}

MemberSession& MemberController::Session(ENVIRONMENT environment) {
  auto& sessions = Sessions();
  return sessions.try_emplace(environment, environment).first->second;
}

bool MemberController::IsSessionOpen(std::optional<ENVIRONMENT> environment) {
  return Session(environment.value_or(WorkspaceSettings::GetEnvironment())).IsOpen();
}

Promise<std::shared_ptr<APIResponse>> MemberController::Login(const std::string& mail,
                                                              const std::string& password) {
  if (IsSessionOpen()) {
    Promise<std::shared_ptr<APIResponse>> done;
    done.Resolve(nullptr);
    return done;
  }
  auto parameters = MakeJSONObject();
  parameters->Add("mail", mail);
  parameters->Add("password", password);
  return RequestHandler::Post("/public/member/login", parameters, true)
      .Then([](const std::shared_ptr<APIResponse>& reply) {
        Session(WorkspaceSettings::GetEnvironment()).Init(reply->Data);
        return reply;
      });
}

void MemberController::LogOut() { Session(WorkspaceSettings::GetEnvironment()).Close(); }

Promise<std::shared_ptr<MemberProfile>> MemberController::GetProfile() {
  auto parameters = MakeJSONObject();
  parameters->Add("withOrganizations", "true");
  parameters->Add("withApplications", "true");
  DataLoader::Load load{.route = "/admin/member/get",
                        .dataKey = "profile",
                        .parameters = parameters,
                        .useOrgSlug = false,
                        .useAppSlug = false,
                        .adminUse = true,
                        .needSDKInitialized = true,
                        .nbCacheTime = 3,
                        .timeUnit = TIME_UNIT::Hours};
  return DataLoader::GetOne<MemberProfile>(load);
}

Promise<std::shared_ptr<MemberProfile>> MemberController::GetProfileAndAddInCache() {
  return GetProfile().Then([](const std::shared_ptr<MemberProfile>& profile) {
    if (profile)
      for (const auto& organization : profile->Organizations)
        for (const auto& application : organization->Applications)
          if (application && !application->isArchived)
            ApplicationController::CacheApp(*application, false, false);
    ApplicationSettings::Get().SaveAssets();
    return profile;
  });
}

}  // namespace cf
