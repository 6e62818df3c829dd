#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/analytics_parameters.h"
#include "engine/assets/asset.h"

namespace cf {

/// The names that some event lists leave out or pick.
namespace ProvidersNaming {
inline constexpr const char* AMPLITUDE = "Amplitude";
inline constexpr const char* GOOGLE_STRELVOX = "GoogleStrelvox";
inline constexpr const char* EngineEditorProvider = "EngineEditor";
}  // namespace ProvidersNaming

/// The settings of one analytics back-end: which events it receives. `debugLogEvents` is read by
/// the collector's own provider alone.
struct AnalyticsConfigTemplate {
  static void Describe(TypeBuilder<AnalyticsConfigTemplate>& type);

  std::string name;        ///< The provider it belongs to.
  std::string linkToMenu;  ///< Where the back-end's own settings are edited; not read at run time.
  bool useForGamePlay = false;  ///< Receives gameplay events and, by default, user properties.
  bool useForUA = false;        ///< Receives user-acquisition events.
  bool debugLogEvents = false;  ///< Logs each batch as it leaves.

  const std::string& Name() const { return name; }
  const std::string& LinkToMenu() const { return linkToMenu; }
  bool UseForGamePlay() const { return useForGamePlay; }
  bool UseForUA() const { return useForUA; }
};

/// Every back-end the game knows a template for, each with its defaults, in no set order:
/// "Adjust", the editor's, "Facebook", "Firebase", "GameAnalytics", "Tenjin", "WebGL" and
/// "GoogleStrelvox". Only some of them have a provider.
std::vector<AnalyticsConfigTemplate> KnownAnalyticsTemplates();

/// The templates of every back-end, the resource "Analytics/AnalyticsConfig". What the resource
/// lists replaces the defaults of the back-end of that name (the first entry of a name wins);
/// names it does not know are ignored; a back-end it leaves out keeps its defaults. Sorted by name.
class AnalyticsProviderConfig : public Asset {
 public:
  static void Describe(TypeBuilder<AnalyticsProviderConfig>& type);
  static constexpr const char* filePath = "Analytics";
  static constexpr const char* fileName = "AnalyticsConfig";

  /// The engine's configuration, loaded and completed on first use (defaults when there is no
  /// resource). Main thread.
  static const std::vector<AnalyticsConfigTemplate>& Instance();
  /// `listed` completed with the known templates and sorted by name, as Instance does.
  static std::vector<AnalyticsConfigTemplate> SetupConfiguration(
      const std::vector<AnalyticsConfigTemplate>& listed);

  std::vector<AnalyticsConfigTemplate> configurations;
};

/// One analytics back-end, as the analytics centre sees it. Made once by the centre; the centre
/// waits for IsReady before every delivery. Main thread.
class IAnalyticsProvider : public std::enable_shared_from_this<IAnalyticsProvider> {
 public:
  virtual ~IAnalyticsProvider() = default;

  virtual bool IsReady() const = 0;
  virtual std::string Name() const = 0;
  /// Starts the back-end with its template; none leaves it unstarted, with a warning.
  virtual void Init(const AnalyticsConfigTemplate* config) = 0;
  virtual void SendTransaction(const std::string& productId, const std::string& currencyCode,
                               int32_t quantity, double unitPrice, const std::string& transactionId,
                               const std::string& receipt, const std::string& signature,
                               const std::string& otherInfos) = 0;
  /// `parameters` is this provider's own copy.
  virtual void SendEvent(const std::string& key, float value, AnalyticsParameters parameters) = 0;
  virtual void SetUserConsent(bool) {}
  /// None as a value is allowed where a back-end gives it a meaning.
  virtual void SetUserProperty(const std::string&, std::optional<int32_t>) {}
  virtual void SetUserProperty(const std::string&, std::optional<float>) {}
  virtual void SetUserProperty(const std::string&, std::optional<std::string>) {}
  virtual void SetUserProperty(const std::string&, std::optional<bool>) {}
  virtual void SaveUserProperties() {}

  /// Runs `action` now when ready, else once the provider's start ends.
  void RegisterInitializationCallBack(std::function<void()> action);

 protected:
  /// Runs every registered callback, in order; the list is kept.
  void FlushInitCallBacks();
  /// "No AnalyticsConfigTemplate attached to the <Name> provider.", a warning.
  void WarningAboutNullConfig() const;

  std::optional<AnalyticsConfigTemplate> configuration;
  std::vector<std::function<void()>> initCallBacks;
};

}  // namespace cf
