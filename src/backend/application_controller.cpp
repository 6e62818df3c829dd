#include "backend/application_controller.h"

#include <stdexcept>

#include "backend/request_handler.h"
#include "engine/core/engine.h"
#include "toolkit/workspace_settings.h"

namespace cf {

namespace {

struct ControllerState {
  std::shared_ptr<Application> application;
};

}  // namespace

std::shared_ptr<Application>& ApplicationController::Current() {
  return Engine::Current().Static<ControllerState>().application;
}

void ApplicationController::Init(bool) { (void)GetSelectedApplication(); }

std::shared_ptr<Application> ApplicationController::GetSelectedApplication() {
  return ApplicationSettings::Get().GetSelectedApplication();
}

std::shared_ptr<Application> ApplicationController::GetOne(const std::string& slug) {
  return ApplicationSettings::Get().GetApplication(slug);
}

std::shared_ptr<Application> ApplicationController::SelectApplication(const std::string& slug) {
  std::shared_ptr<Application> application = GetOne(slug);
  if (!application) return nullptr;
  Current() = application;
  CacheApp(*application, true, true);
  (void)WorkspaceSettings::Get();
  return application;
}

void ApplicationController::CacheApp(const Application& application, bool selected, bool save) {
  CacheApp(application.ToJSON(), selected, save);
}

void ApplicationController::CacheApp(const std::shared_ptr<JSONObject>& json, bool selected,
                                     bool save) {
  ApplicationSettings& settings = ApplicationSettings::Get();
  const std::string slug = json ? (*json)["slug"].Value() : "";
  settings.Set(slug, json ? json->ToString() : "{}");
  if (save) settings.SaveAssets();
  if (selected) settings.selectedApplication = slug;
}

Promise<std::shared_ptr<Application>> ApplicationController::UpdateApplication(
    const std::shared_ptr<JSONObject>& data, const std::optional<FormFile>& file) {
  Promise<std::shared_ptr<Application>> result;
  std::shared_ptr<Application> application = GetSelectedApplication();
  if (!application) {
    result.Reject("No application is selected: select one before updating it.");
    return result;
  }
  // The keys given replace the record's own; the others keep what the record holds (the slug
  // and the store configuration above all), where reading `data` alone would empty them.
  std::shared_ptr<JSONObject> merged = application->ToJSON();
  if (data)
    for (const auto& [key, value] : data->Entries()) merged->Set(key, value);
  application->Init(merged);
  Current() = application;
  CacheApp(*application, false, true);
  std::shared_ptr<JSONObject> parameters = application->ToJSON();
  parameters->Remove("iosAppId");
  RequestHandler::PostAsAdmin("/app-admin/application/update", std::nullopt, parameters, true, true,
                              false, file, std::nullopt)
      .Then([result, application](const std::shared_ptr<APIResponse>&) mutable {
        result.Resolve(application);
      })
      .Catch([result](std::exception_ptr error) mutable { result.Reject(error); });
  return result;
}

void ApplicationController::DeselectApplication() {
  Current().reset();
  ApplicationSettings::Get().selectedApplication.reset();
}

void ApplicationController::RemoveAllApplications() {
  ApplicationSettings::Get().RemoveAllApplications();
}

}  // namespace cf
