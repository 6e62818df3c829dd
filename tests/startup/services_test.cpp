/*
 * Runs a services host over small fake services and checks the order in which they start, what is
 * logged and how long the host waits. Each Init writes to a journal kept per engine, while the
 * fixture gathers log entries above or beside Info, so most checks compare recorded sequences. The
 * host starts its services while it is being created, which means that listeners must subscribe
 * beforehand. Frames are stepped only where a service leaves the chain waiting.
 */
#include "startup/services.h"

#include <gtest/gtest.h>

#include "startup/register_types.h"

namespace cf {
namespace {

/// What the services did, in order; one per engine.
struct Journal {
  std::vector<std::string> lines;
};
// Reaches the journal through the current engine, so services need no link to the fixture, but an
// engine must exist.
void Note(std::string line) {
  Engine::Current().Static<Journal>().lines.push_back(std::move(line));
}

// Registered with the prefix "Drune.", which lets the tests list it as plain "Ledger" under the
// key "Drune.Ledger"; the "Test." types are listed in full.
class Ledger final : public IService {
 public:
  static void Describe(TypeBuilder<Ledger>& type) {
    type.Named("Drune.Ledger").Implements<IService>();
  }
  ServiceStatus Init() override {
    Note("Ledger");
    return ServiceStatus::SUCCESS;
  }
  void Reset() override {}
};

// Fails at once. The host logs an error and carries on with the chain.
class Broken final : public IService {
 public:
  static void Describe(TypeBuilder<Broken>& type) {
    type.Named("Drune.Broken").Implements<IService>();
  }
  ServiceStatus Init() override {
    Note("Broken");
    return ServiceStatus::FAILURE;
  }
  void Reset() override {}
};

/// An asynchronous component service that reports inside Init.
class Consent final : public Component, public IServiceAsync {
 public:
  static void Describe(TypeBuilder<Consent>& type) {
    type.Named("Test.Consent").Base<Component>().Implements<IServiceAsync>();
  }
  ServiceStatus Init() override {
    Note("Consent");
    // Raised before Init has returned, so the host must be listening before it calls Init, and the
    // IN_PROGRESS that follows must not make it wait for a second report.
    OnInitialized.Raise(*this, ServiceStatus::SUCCESS);
    return ServiceStatus::IN_PROGRESS;
  }
  void Reset() override {}
};

/// An asynchronous service that never reports.
class Silent final : public IServiceAsync {
 public:
  static void Describe(TypeBuilder<Silent>& type) {
    type.Named("Test.Silent").Implements<IServiceAsync>();
  }
  ServiceStatus Init() override {
    Note("Silent");
    return ServiceStatus::IN_PROGRESS;
  }
  void Reset() override {}
};

// Behaves just as Silent does; only its type name and the key it is listed under differ, yet the
// host waits for it without a limit.
class GDPRManager final : public IServiceAsync {
 public:
  static void Describe(TypeBuilder<GDPRManager>& type) {
    type.Named("Test.GDPRManager").Implements<IServiceAsync>();
  }
  ServiceStatus Init() override {
    Note("GDPRManager");
    return ServiceStatus::IN_PROGRESS;
  }
  void Reset() override {}
};

// The log listener writes into lines, so that member is declared before engine and outlives it.
struct ServicesTest : ::testing::Test {
  std::vector<std::pair<LogLevel, std::string>> lines;
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);

  ServicesTest() {
    startup::RegisterTypes(engine.Types());
    engine.Types().Register<Ledger>();
    engine.Types().Register<Broken>();
    engine.Types().Register<Consent>();
    engine.Types().Register<Silent>();
    engine.Types().Register<GDPRManager>();
    // No scene is loaded in these tests, so one is created by hand to hold the host.
    world.CreateScene("main");
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      // Info entries are dropped, so lines.size() can be compared with the exact number of
      // problems expected.
      if (entry.level != LogLevel::Info) lines.emplace_back(entry.level, entry.message);
    });
  }

  /// A host over services listed by `names` (keys: the full names they resolve to).
  Ref<ServicesManager> Host(std::vector<std::string> names, std::vector<std::string> keys) {
    auto settings = std::make_unique<ServicesManagerSettings>();
    settings->servicesAssemblyNames = std::move(names);
    settings->registeredServices = std::move(keys);
    Ref<ServicesManagerSettings> asset = engine.Static<Assets>().Add(std::move(settings));
    // Holds back the creation step of the new component until the batch ends, so that SetSettings
    // comes first. The batch closes as this function returns, and the services start then, unless
    // an outer batch is still open.
    World::Batch batch(world);
    Ref<ServicesManager> host = world.CreateObject("services")->AddComponent<ServicesManager>();
    host->SetSettings(asset);
    return host;
  }
  std::vector<std::string>& Journaled() { return engine.Static<Journal>().lines; }
  bool Logged(LogLevel level, const std::string& text) {
    return std::find(lines.begin(), lines.end(), std::pair(level, text)) != lines.end();
  }
};

TEST_F(ServicesTest, ServicesStartInListedOrderInsideTheHostsCreation) {
  // Both subscriptions come before Host, because the whole chain runs inside that call and a later
  // subscriber would be refused.
  ServicesManagerEvents::AddOnServicesInstantiated(this, [] { Note("instantiated"); });
  ServicesManagerEvents::AddOnServicesInitialized(this, [] { Note("initialized"); });
  Ref<ServicesManager> host = Host({"Ledger", "Test.Consent", "Nowhere", "Broken"},
                                   {"Drune.Ledger", "Test.Consent", "Nowhere", "Drune.Broken"});
  // Complete without stepping a frame. "Nowhere" matches no type and leaves no trace here, and
  // "initialized" is still raised although Broken failed.
  EXPECT_EQ(Journaled(), (std::vector<std::string>{"instantiated", "Ledger", "Consent", "Broken",
                                                   "initialized"}));
  EXPECT_TRUE(host->IsInitialized());
  EXPECT_TRUE(Logged(LogLevel::Error,
                     "[ServicesManager] Service error: Failed to Init service of type "
                     "Drune.Broken."));
  EXPECT_EQ(lines.size(), 1u);

  // The component service was made under the host, since the scene had none.
  Consent* consent = host->GetService<Consent>();
  ASSERT_TRUE(consent);
  EXPECT_EQ(consent->Owner().Path(), "services/Consent");
  EXPECT_TRUE(host->GetService<Ledger>());
  // Silent is a registered type but was not listed for this host. The look-up gives nothing and
  // logs nothing, as the unchanged count below shows.
  EXPECT_FALSE(host->GetService<Silent>());
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ServicesTest, AnAsyncServiceThatNeverReportsTimesOutAfterTenSecondsOfGameTime) {
  Host({"Test.Silent", "Ledger"}, {"Test.Silent", "Drune.Ledger"});
  // Game time stands still at scale 0, so the next 1200 frames add nothing to the wait.
  engine.Time().SetTimeScale(0);
  engine.StepFrames(20 * 60);
  EXPECT_EQ(Journaled(), (std::vector<std::string>{"Silent"}));
  engine.Time().SetTimeScale(1);
  engine.StepFrames(594);  // 9.9 s
  EXPECT_EQ(Journaled(), (std::vector<std::string>{"Silent"}));
  // 594 + 12 = 606 frames, or 10.1 s at 60 frames a second. Testing 0.1 s on either side of the
  // limit keeps rounding of the summed time from deciding the result.
  engine.StepFrames(12);
  EXPECT_EQ(Journaled(), (std::vector<std::string>{"Silent", "Ledger"}));
  EXPECT_TRUE(Logged(LogLevel::Error,
                     "[ServicesManager] Timeout error: Failed to Init async service of type "
                     "Test.Silent."));
}

TEST_F(ServicesTest, AConsentManagerHoldsTheChainWithoutATimeOut) {
  Ref<ServicesManager> host = Host({"Test.GDPRManager", "Ledger"}, {"GDPR", "Drune.Ledger"});
  // 3600 frames are 60 s, six times the limit that applies to Silent, and Ledger has still not
  // started.
  engine.StepFrames(60 * 60);
  EXPECT_EQ(Journaled(), (std::vector<std::string>{"GDPRManager"}));
  EXPECT_FALSE(host->IsInitialized());
  EXPECT_TRUE(lines.empty());
}

TEST_F(ServicesTest, ALateSubscriberIsRefusedAndAnEarlyLookUpFails) {
  Ref<ServicesManager> host;
  {
    // This outer batch keeps the one inside Host from finishing the creation, which leaves a
    // moment when the host exists but its services do not.
    World::Batch batch(world);
    host = Host({"Ledger"}, {"Drune.Ledger"});
    EXPECT_FALSE(host->GetService<Ledger>());  // not yet created
  }
  bool ran = false;
  // The batch has closed and Ledger succeeds at once, so both events are already past.
  ServicesManagerEvents::AddOnServicesInitialized(this, [&] { ran = true; });
  ServicesManagerEvents::AddOnServicesInstantiated(this, [&] { ran = true; });
  // A refused callback is not run at once either.
  EXPECT_FALSE(ran);
  // The whole list is compared, so the errors must come in the order of the three calls, with
  // nothing else logged between them.
  EXPECT_EQ(lines,
            (std::vector<std::pair<LogLevel, std::string>>{
                {LogLevel::Error, "[ServicesManager] Services have not yet been instantiated."},
                {LogLevel::Error,
                 "[ServicesManager] Services were already initialized. You should subscribe "
                 "to OnServicesInitialized event on OnCreate."},
                {LogLevel::Error,
                 "[ServicesManager] Services were already instantiated. You should "
                 "subscribe to OnServicesInstantiated event on OnCreate."},
            }));
}

}  // namespace
}  // namespace cf
