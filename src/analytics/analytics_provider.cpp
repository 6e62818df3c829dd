/*
 * Supplies the templates that tell the centre which back-ends to use, and keeps callbacks that
 * wait for a provider's start. Instance loads the configuration asset on first use, merges it with
 * the built-in templates and keeps the result for the engine's life. A provider stores callbacks
 * while it is not ready, and FlushInitCallBacks runs them.
 */
#include "analytics/analytics_provider.h"

#include <algorithm>

#include "toolkit/drune_log.h"

namespace cf {

void AnalyticsConfigTemplate::Describe(TypeBuilder<AnalyticsConfigTemplate>& type) {
  type.Named("Pellix.Analytics.AnalyticsConfigTemplate")
      .Field("name", &AnalyticsConfigTemplate::name)
      .Field("linkToMenu", &AnalyticsConfigTemplate::linkToMenu)
      .Field("useForGamePlay", &AnalyticsConfigTemplate::useForGamePlay)
      .Field("useForUA", &AnalyticsConfigTemplate::useForUA)
      .Field("debugLogEvents", &AnalyticsConfigTemplate::debugLogEvents);
}

std::vector<AnalyticsConfigTemplate> KnownAnalyticsTemplates() {
  return {
      {.name = "Adjust"},
      {.name = ProvidersNaming::EngineEditorProvider},
      {.name = "Facebook", .linkToMenu = "Facebook/Edit Settings", .useForGamePlay = true},
      {.name = "Firebase"},
      {.name = "GameAnalytics",
       .linkToMenu = "Window/GameAnalytics/Select Settings",
       .useForGamePlay = true},
      {.name = "Tenjin"},
      {.name = "WebGL"},
      {.name = ProvidersNaming::GOOGLE_STRELVOX, .useForGamePlay = true, .useForUA = true},
  };
}

void AnalyticsProviderConfig::Describe(TypeBuilder<AnalyticsProviderConfig>& type) {
  type.Named("Pellix.Analytics.AnalyticsProviderConfig")
      .Base<Asset>()
      .Field("configurations", &AnalyticsProviderConfig::configurations);
}

std::vector<AnalyticsConfigTemplate> AnalyticsProviderConfig::SetupConfiguration(
    const std::vector<AnalyticsConfigTemplate>& listed) {
  std::vector<AnalyticsConfigTemplate> result;
  result.reserve(16);
  // Walks the known templates and not the listed ones, so a listed entry with an unknown name is
  // left out, and of two with one name the first counts.
  for (const AnalyticsConfigTemplate& known : KnownAnalyticsTemplates()) {
    const auto given = std::find_if(listed.begin(), listed.end(),
                                    [&](const auto& entry) { return entry.name == known.name; });
    // A listed entry replaces the known one whole; its fields are not merged one by one.
    result.push_back(given == listed.end() ? known : *given);
  }
  // Makes the order independent of the asset, and the centre's provider lists follow it.
  std::sort(result.begin(), result.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  return result;
}

namespace {

struct ConfigSlot {
  std::optional<std::vector<AnalyticsConfigTemplate>> configurations;
};

}  // namespace

const std::vector<AnalyticsConfigTemplate>& AnalyticsProviderConfig::Instance() {
  ConfigSlot& slot = Engine::Current().Static<ConfigSlot>();
  // Filled once and not replaced afterwards, so references and pointers to its templates stay
  // valid. Without an asset the built-in templates are used.
  if (!slot.configurations) {
    Ref<AnalyticsProviderConfig> asset =
        Resources::Load<AnalyticsProviderConfig>(std::string(filePath) + "/" + fileName);
    slot.configurations =
        SetupConfiguration(asset ? asset->configurations : std::vector<AnalyticsConfigTemplate>{});
  }
  return *slot.configurations;
}

void IAnalyticsProvider::RegisterInitializationCallBack(std::function<void()> action) {
  // An empty function is dropped here, as calling it would throw.
  if (!action) return;
  if (IsReady()) return action();
  initCallBacks.push_back(std::move(action));
}

void IAnalyticsProvider::FlushInitCallBacks() {
  // A copy: a callback may register another.
  const std::vector<std::function<void()>> callbacks = initCallBacks;
  // A callback registered during this loop is not run by it: it runs at once if the provider is
  // ready, else it joins the stored list.
  for (const auto& callback : callbacks)
    if (callback) callback();
}

void IAnalyticsProvider::WarningAboutNullConfig() const {
  DruneLog::LogWarning(DruneLog::LogSource::Analytics,
                       "No AnalyticsConfigTemplate attached to the " + Name() + " provider.");
}

}  // namespace cf
