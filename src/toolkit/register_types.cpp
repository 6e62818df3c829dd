#include "toolkit/register_types.h"

#include "toolkit/console_tag_enabler_object.h"
#include "toolkit/drune_log.h"
#include "toolkit/main_thread_executor.h"
#include "toolkit/scene_controller.h"

namespace cf::toolkit {

namespace {

void RegisterLogEnums(TypeRegistry& types) {
  using Source = DruneLog::LogSource;
  types.Enum<Source>("Drune.Logging.DruneLog.LogSource")
      .Value("ABTesting", Source::ABTesting)
      .Value("Ads", Source::Ads)
      .Value("Analytics", Source::Analytics)
      .Value("ChestRoom", Source::ChestRoom)
      .Value("CrossPromotion", Source::CrossPromotion)
      .Value("GDPR", Source::GDPR)
      .Value("IAP", Source::IAP)
      .Value("Notifications", Source::Notifications)
      .Value("PatternManager", Source::PatternManager)
      .Value("PopupsManager", Source::PopupsManager)
      .Value("Sequence", Source::Sequence)
      .Value("Drune", Source::Drune)
      .Value("Shop", Source::Shop)
      .Value("Web", Source::Web);
  using Type = DruneLog::LogType;
  types.Enum<Type>("Drune.Logging.DruneLog.LogType")
      .Value("Log", Type::Log)
      .Value("Warning", Type::Warning)
      .Value("Error", Type::Error);
}

}  // namespace

void RegisterTypes(TypeRegistry& types) {
  RegisterLogEnums(types);
  types.Register<MainThreadExecutor>();
  types.Register<ConsoleTagEnablerObject::TagEnabler>();
  types.Register<ConsoleTagEnablerObject>();
  types.Register<ASceneController>();
}

}  // namespace cf::toolkit
