/*
 * Holds the choice of back-end and turns it into a base address and build symbols. The
 * environment, local host and custom symbols live in the asset and pass through Init and ToJSON,
 * while the production address is kept per engine, set by SetBackendUrl and read by GetUrl. Save
 * pushes the state into the symbols asset, and since Get calls it, fetching the settings has side
 * effects.
 */
#include "toolkit/workspace_settings.h"

#include <stdexcept>

#include "toolkit/symbols_manager.h"

namespace cf {

namespace {

/// The engine's production back-end address, as the settings file gave it.
struct BackendAddress {
  std::string url;
};

constexpr std::string_view kEnvironmentKey = "ENVIRONMENT";

}  // namespace

std::string_view WorkspaceSettings::NameOf(ENVIRONMENT environment) {
  for (const auto& [value, name] : kEnvironments)
    if (value == environment) return name;
  return {};
}

void WorkspaceSettings::Describe(TypeBuilder<WorkspaceSettings>& type) {
  type.Named("Pellix.Admin.WorkspaceSettings")
      .Base<Asset>()
      .Field("environment", &WorkspaceSettings::environment)
      .Field("localIP", &WorkspaceSettings::localIP)
      .Field("requestTimeout", &WorkspaceSettings::requestTimeout)
      .Field("customSymbols", &WorkspaceSettings::customSymbols);
}

Ref<WorkspaceSettings> WorkspaceSettings::Get() {
  Ref<WorkspaceSettings> settings = Instance();
  // Without JSON this refreshes the environment's symbol and the two fixed ones, but leaves the
  // custom switches alone.
  settings->Save();
  return settings;
}

void WorkspaceSettings::SetBackendUrl(std::string_view url) {
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  Engine::Current().Static<BackendAddress>().url = std::string(url);
}

std::string WorkspaceSettings::BackendUrl() {
  return Engine::Current().Static<BackendAddress>().url;
}

std::string WorkspaceSettings::GetUrl(std::optional<ENVIRONMENT> of) const {
  switch (of.value_or(environment)) {
    case ENVIRONMENT::LOCAL:
      return localIP.empty() ? std::string() : "http://" + localIP + ":3000";
    case ENVIRONMENT::PRODUCTION:
      return BackendUrl();
  }
  // Reached only by a value outside the enumerators, such as a number cast to the enum, since both
  // cases above return.
  throw std::invalid_argument(
      "You have to specify your environment: set \"environment\" to PRODUCTION or LOCAL in "
      "resources/WorkspaceSettings.json.");
}

std::string WorkspaceSettings::GetEnvironmentSymbol() const {
  switch (environment) {
    case ENVIRONMENT::PRODUCTION:
      return "QV_PRODUCTION";
    case ENVIRONMENT::LOCAL:
      return "QV_LOCAL";
  }
  return {};
}

void WorkspaceSettings::Init(const std::shared_ptr<JSONObject>& json) {
  if (!json) return;
  const std::string name = (*json)["environment"].Value();
  for (const auto& [value, known] : kEnvironments)
    if (known == name) {
      environment = value;
      break;
    }
  if (json->HasKey("localIP")) localIP = (*json)["localIP"].Value();
  if (json->HasKey("requestTimeout")) requestTimeout = (*json)["requestTimeout"].AsInt();
  // Only the array form replaces the list here. The object form is left to Save, which needs the
  // old names for comparison.
  if (const JSONArray* symbols = (*json)["customSymbols"].AsArray()) {
    customSymbols.clear();
    for (const JSONPtr& symbol : symbols->Items()) customSymbols.push_back(symbol->Value());
  }
}

std::shared_ptr<JSONObject> WorkspaceSettings::ToJSON() const {
  auto symbols = MakeJSONArray();
  // Written as a plain list of names, the form Init reads back; it carries no on or off state.
  for (const std::string& symbol : customSymbols) symbols->Add(JSONNode::MakeString(symbol));
  // Set, not Add: the empty local address is written too.
  auto json = MakeJSONObject();
  json->Set("environment", JSONNode::MakeString(std::string(NameOf(environment))));
  json->Set("requestTimeout", JSONNode::MakeNumber(requestTimeout));
  json->Set("customSymbols", symbols);
  json->Set("localIP", JSONNode::MakeString(localIP));
  return json;
}

void WorkspaceSettings::Save(const std::shared_ptr<JSONObject>& json) {
  // Comes first so that GetEnvironmentSymbol below already sees the new environment.
  if (json) Init(json);
  Ref<SymbolsManager> symbols = SymbolsManager::Get();
  symbols->SetDependentSymbol(kEnvironmentKey, GetEnvironmentSymbol());
  symbols->RemoveIndependentSymbols({"QV_AMPLITUDE", "QV_KINESIS"});
  if (const JSONObject* switches = json ? (*json)["customSymbols"].AsObject() : nullptr) {
    // Must run before the list is cleared, as it finds the names that were dropped. With A and B
    // listed and switches {B: true, C: false}, A is removed, the list becomes B and C, and C stays
    // listed although its switch is false.
    for (const std::string& symbol : customSymbols)
      if (!switches->HasKey(symbol)) symbols->RemoveIndependentSymbol(symbol);
    customSymbols.clear();
    for (const auto& [symbol, enabled] : switches->Entries()) {
      customSymbols.push_back(symbol);
      symbols->AffectIndependentSymbol(symbol, enabled->AsBool());
    }
  }
  symbols->Save();
  SaveAssets();
}

}  // namespace cf
