#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "toolkit/singletons.h"

namespace cf {

/// Which back-end the client talks to, and how: the environment, the address of a developer's
/// local server, the request time-out and the custom build symbols. A settings asset, the
/// resource "WorkspaceSettings"; every fetch through Get() also writes the environment's symbol
/// into the symbols asset (SymbolsManager). Main thread.
///
/// No address is built in. The production back-end is the `backendUrl` of the game's settings
/// file, handed in at start with SetBackendUrl; the local server is "http://" + localIP + ":3000".
/// An address left empty switches the back-end off: GetUrl then gives the empty text.
class WorkspaceSettings final : public AssetSingleton<WorkspaceSettings> {
 public:
  enum class ENVIRONMENT : int32_t { PRODUCTION = 0, LOCAL = 1 };
  /// Every environment with its name, in value order.
  static constexpr std::array<std::pair<ENVIRONMENT, std::string_view>, 2> kEnvironments{
      {{ENVIRONMENT::PRODUCTION, "PRODUCTION"}, {ENVIRONMENT::LOCAL, "LOCAL"}}};
  static std::string_view NameOf(ENVIRONMENT environment);

  /// The data cache's key for these settings; never prefixed with the environment.
  static constexpr std::string_view CACHE_KEY = "WORKSPACE_SETTINGS";

  static void Describe(TypeBuilder<WorkspaceSettings>& type);

  WorkspaceSettings() = default;
  /// New settings read from `json` (see Init), to be adopted by the assets.
  explicit WorkspaceSettings(const std::shared_ptr<JSONObject>& json) { Init(json); }

  /// The asset, after Save() has written the environment's symbol.
  static Ref<WorkspaceSettings> Get();
  /// The environment of the running game, whatever the asset says: LOCAL. The data cache's keys
  /// follow it; the back-end address follows the asset's `environment`. Safe from any thread.
  static ENVIRONMENT GetEnvironment() { return ENVIRONMENT::LOCAL; }

  /// The production back-end's address for the engine in use (the settings file's backendUrl);
  /// empty switches it off. Trailing slashes are dropped, as routes are joined with "/".
  static void SetBackendUrl(std::string_view url);
  static std::string BackendUrl();

  /// The server base address of `environment`, or of `environment` the field when none is
  /// given; empty when that address was left empty. Throws std::invalid_argument for a value
  /// that is no environment.
  std::string GetUrl(std::optional<ENVIRONMENT> of = std::nullopt) const;
  /// "QV_PRODUCTION" or "QV_LOCAL" for the field `environment`; empty for any other value.
  std::string GetEnvironmentSymbol() const;

  /// Reads "environment" (a name; an unknown one leaves the field), "localIP", "requestTimeout"
  /// and "customSymbols" (a list of names) where present. A null `json` changes nothing.
  void Init(const std::shared_ptr<JSONObject>& json);
  /// {"environment", "requestTimeout", "customSymbols", "localIP"}, in that order.
  std::shared_ptr<JSONObject> ToJSON() const;
  /// Reads `json` when given, then writes the symbols: the environment's one under
  /// "ENVIRONMENT", the fixed "QV_AMPLITUDE" and "QV_KINESIS" switched off, and, when `json`
  /// holds "customSymbols" as an object of name to switch, those switches, which also become the
  /// list of custom symbols (listed names that it lacks are switched off). Nothing is written
  /// to disk.
  void Save(const std::shared_ptr<JSONObject>& json = nullptr);

  ENVIRONMENT environment = ENVIRONMENT::PRODUCTION;
  std::string localIP;                     ///< The local server's host; empty: none.
  int32_t requestTimeout = 5000;           ///< Milliseconds a back-end request may take.
  std::vector<std::string> customSymbols;  ///< Names of the workspace's own build symbols.

 private:
  void OnInit() override {}
};

}  // namespace cf
