/*
 * Checks how the workspace settings and the symbol switches hold, read, write and save their
 * values. Each test builds an engine with the toolkit types registered before it touches either
 * object; the objects are never handed that engine, so it has to stay alive while they are used.
 * JSON goes in through the constructor, Init or Save and comes out through ToJSON, whose text is
 * compared whole, member order included. The tests of Save and Get also follow the environment
 * into the shared SymbolsManager, where it becomes the dependent symbol ENVIRONMENT.
 */
#include "toolkit/workspace_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/assets/asset.h"
#include "support/temp_dir.h"
#include "toolkit/register_types.h"
#include "toolkit/symbols_manager.h"

namespace cf {
namespace {

using ENVIRONMENT = WorkspaceSettings::ENVIRONMENT;

// The cast gives null when the text parses to something other than an object. Init takes null as
// nothing to read, so a wrong text would leave values unchanged instead of failing here.
std::shared_ptr<JSONObject> Object(std::string_view text) {
  return std::dynamic_pointer_cast<JSONObject>(JSONNode::Parse(text));
}

/// An engine over the given assets folder (none: no assets), with the toolkit registered.
struct Workspace {
  explicit Workspace(std::filesystem::path assets = {})
      : engine({.assetsFolder = std::move(assets), .echoLog = false}) {
    // Runs in the body, once the engine member exists, because the types go into that engine's own
    // registry.
    toolkit::RegisterTypes(engine.Types());
  }
  Engine engine;
};

TEST(WorkspaceSettings, TheAddressComesFromTheBackendSettingOrTheLocalHostAndIsEmptyWhenUnset) {
  const struct {
    ENVIRONMENT field;
    std::optional<ENVIRONMENT> asked;
    const char* localIP;
    const char* backendUrl;
    const char* url;
  } cases[] = {
      {ENVIRONMENT::LOCAL, {}, "127.0.0.1", "https://api.test", "http://127.0.0.1:3000"},
      {ENVIRONMENT::LOCAL, {}, "", "https://api.test", ""},
      {ENVIRONMENT::PRODUCTION, {}, "127.0.0.1", "https://api.test//", "https://api.test"},
      {ENVIRONMENT::PRODUCTION, {}, "127.0.0.1", "", ""},
      {ENVIRONMENT::PRODUCTION, ENVIRONMENT::LOCAL, "localhost", "https://api.test",
       "http://localhost:3000"},
      {ENVIRONMENT::LOCAL, ENVIRONMENT::PRODUCTION, "localhost", "https://api.test",
       "https://api.test"},
  };
  for (const auto& c : cases) {
    Workspace workspace;
    // Has to follow the workspace, since the address is kept with the engine that is running.
    WorkspaceSettings::SetBackendUrl(c.backendUrl);
    WorkspaceSettings settings;
    settings.environment = c.field;
    settings.localIP = c.localIP;
    EXPECT_EQ(settings.GetUrl(c.asked), c.url) << c.localIP << " " << c.backendUrl;
  }
  Workspace restarted;
  EXPECT_EQ(WorkspaceSettings::BackendUrl(), "");  // the address belongs to its engine
  // A number that is no known environment throws instead of giving the empty address, which stands
  // for unset.
  EXPECT_THROW(WorkspaceSettings().GetUrl(static_cast<ENVIRONMENT>(7)), std::invalid_argument);
}

TEST(WorkspaceSettings, ReadsWhatIsPresentAndKeepsTheEnvironmentForAnUnknownName) {
  Workspace workspace;
  WorkspaceSettings settings(Object(
      R"({"environment": "LOCAL", "localIP": "10.0.0.2", "requestTimeout": 8000,
          "customSymbols": ["A", "B"]})"));
  EXPECT_EQ(settings.environment, ENVIRONMENT::LOCAL);
  EXPECT_EQ(settings.localIP, "10.0.0.2");
  EXPECT_EQ(settings.requestTimeout, 8000);
  EXPECT_EQ(settings.customSymbols, (std::vector<std::string>{"A", "B"}));

  // STAGING matches no environment and customSymbols is an object here, the form Save takes, so
  // neither field changes. Keys that are left out keep their values as well.
  settings.Init(Object(R"({"environment": "STAGING", "customSymbols": {"C": true}})"));
  settings.Init(nullptr);
  EXPECT_EQ(settings.environment, ENVIRONMENT::LOCAL);
  EXPECT_EQ(settings.localIP, "10.0.0.2");
  EXPECT_EQ(settings.requestTimeout, 8000);
  EXPECT_EQ(settings.customSymbols, (std::vector<std::string>{"A", "B"}));  // no list given
}

TEST(WorkspaceSettings, WritesEveryFieldInOrderAndReadsItBack) {
  Workspace workspace;
  WorkspaceSettings fresh;
  // The exact text fixes the defaults and the member order together, so a new or moved field has
  // to be entered here.
  EXPECT_EQ(
      fresh.ToJSON()->ToString(),
      R"({"environment":"PRODUCTION","requestTimeout":5000,"customSymbols":[],"localIP":""})");
  fresh.environment = ENVIRONMENT::LOCAL;
  fresh.customSymbols = {"A"};
  // Two fields now differ from their defaults, so a constructor that ignored its input would not
  // give the same text.
  WorkspaceSettings copy(fresh.ToJSON());
  EXPECT_EQ(copy.ToJSON()->ToString(), fresh.ToJSON()->ToString());
}

TEST(WorkspaceSettings, SavingWritesTheEnvironmentSymbolAndTheCustomSwitches) {
  Workspace workspace;
  WorkspaceSettings settings;
  settings.customSymbols = {"OLD", "KEPT"};
  // Fetched before the save and read after it: Save has to write into this same shared object.
  Ref<SymbolsManager> symbols = SymbolsManager::Get();
  symbols->AddIndependentSymbols({"OLD", "KEPT", "QV_KINESIS"});

  // The object's keys become the new list, whatever their switch: KEPT is off yet still listed.
  // OLD drops out of the settings but stays among the symbols as false. QV_KINESIS is turned off,
  // and QV_AMPLITUDE appears as off though nothing here named it.
  settings.Save(
      Object(R"({"environment": "LOCAL", "customSymbols": {"KEPT": false, "NEW": true}})"));
  EXPECT_EQ(symbols->GetDependentSymbol("ENVIRONMENT"), "QV_LOCAL");
  EXPECT_EQ(settings.customSymbols, (std::vector<std::string>{"KEPT", "NEW"}));
  EXPECT_EQ(symbols->ToJSON()->ToString(),
            R"({"independentSymbols":{"OLD":false,"KEPT":false,"QV_KINESIS":false,)"
            R"("QV_AMPLITUDE":false,"NEW":true},"dependentSymbols":{"ENVIRONMENT":"QV_LOCAL"}})");
  // The stored form lists the symbols.
  EXPECT_EQ((*settings.ToJSON())["customSymbols"].ToString(), R"(["KEPT","NEW"])");
}

TEST(WorkspaceSettings, GetFindsTheShippedResourceAndWritesItsSymbol) {
  const char* assets = std::getenv("CF_ASSETS");
  ASSERT_TRUE(assets) << "run it through ctest, or set CF_ASSETS to the assets folder";
  Workspace workspace(assets);
  // Besides finding the resource, this call writes the ENVIRONMENT symbol, so it must come before
  // the symbol is read below.
  Ref<WorkspaceSettings> settings = WorkspaceSettings::Get();
  EXPECT_EQ(settings->Path(), "resources/WorkspaceSettings");
  EXPECT_EQ(settings->environment, ENVIRONMENT::PRODUCTION);
  EXPECT_EQ(settings->requestTimeout, 5000);
  EXPECT_EQ(settings->GetUrl(), "");  // no back-end until the settings file names one
  Ref<SymbolsManager> symbols = SymbolsManager::Get();
  EXPECT_EQ(symbols->Path(), "resources/SymbolsManager");
  EXPECT_EQ(symbols->GetDependentSymbol("ENVIRONMENT"), "QV_PRODUCTION");

  settings->environment = ENVIRONMENT::LOCAL;
  // The Get in this check does work: it carries the changed field over to the symbols, so the
  // symbol is read after it.
  EXPECT_EQ(WorkspaceSettings::Get(), settings);
  EXPECT_EQ(symbols->GetDependentSymbol("ENVIRONMENT"), "QV_LOCAL");  // written at each Get
}

TEST(SymbolsManager, SwitchesStayListedAndEmptyNamesAreIgnored) {
  Workspace workspace;
  SymbolsManager symbols;
  // Removing a name that was not listed adds it as switched off, which is the one entry counted
  // below; the empty name adds none.
  symbols.RemoveIndependentSymbol("QV_AMPLITUDE");
  symbols.AddIndependentSymbol("");
  EXPECT_EQ(symbols.independentSymbols.Count(), 1u);
  EXPECT_FALSE(symbols.ContainsIndependentSymbol("QV_AMPLITUDE"));
  symbols.AddIndependentSymbol("QV_AMPLITUDE");
  EXPECT_TRUE(symbols.ContainsIndependentSymbol("QV_AMPLITUDE"));
  EXPECT_FALSE(symbols.ContainsIndependentSymbol("ABSENT"));

  // The repeated name makes the whole call fail before any of it is applied: QV_AMPLITUDE stays on
  // and X is not added.
  EXPECT_THROW(symbols.RemoveIndependentSymbols({"QV_AMPLITUDE", "X", "QV_AMPLITUDE"}),
               std::invalid_argument);
  EXPECT_TRUE(symbols.ContainsIndependentSymbol("QV_AMPLITUDE"));  // nothing changed
  EXPECT_EQ(symbols.independentSymbols.Count(), 1u);

  symbols.SetDependentSymbol("ENVIRONMENT", "QV_LOCAL");
  symbols.SetDependentSymbol("ENVIRONMENT", "");
  // A name set to nothing and a name never set read back the same, so only ContainsKey tells them
  // apart.
  EXPECT_TRUE(symbols.dependentSymbols.ContainsKey("ENVIRONMENT"));
  EXPECT_EQ(symbols.GetDependentSymbol("ENVIRONMENT"), "");
  EXPECT_EQ(symbols.GetDependentSymbol("ABSENT"), "");
}

TEST(SymbolsManager, ReadsTheListFormAndTheObjectFormItWrites) {
  Workspace workspace;
  SymbolsManager written;
  written.AffectIndependentSymbols({{"ON", true}, {"OFF", false}});
  written.SetDependentSymbol("ENVIRONMENT", "");
  SymbolsManager read;
  // Init replaces the switches instead of merging them, so STALE must be gone from the text
  // afterwards.
  read.AddIndependentSymbol("STALE");
  read.Init(written.ToJSON());
  EXPECT_EQ(read.ToJSON()->ToString(), written.ToJSON()->ToString());
  EXPECT_EQ(
      read.ToJSON()->ToString(),
      R"({"independentSymbols":{"ON":true,"OFF":false},"dependentSymbols":{"ENVIRONMENT":""}})");

  // In the list form each name given is switched on. The dependent symbols are not mentioned, so
  // they keep what the earlier Init read.
  read.Init(Object(R"({"independentSymbols": ["A", "B"]})"));
  EXPECT_EQ(read.ToJSON()->ToString(),
            R"({"independentSymbols":{"A":true,"B":true},"dependentSymbols":{"ENVIRONMENT":""}})");
}

}  // namespace
}  // namespace cf
