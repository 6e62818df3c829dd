/*
 * Checks how the consent manager asks for tracking consent and hands out the advertising
 * identifier. Without an installed platform it answers at once that nothing was submitted; with
 * the prompting platform in the slot, the request goes there and the identifier it returns is
 * kept. The last test checks that the shared device identifier gives nothing.
 */
#include "analytics/idfa_manager.h"

#include <gtest/gtest.h>

#include "analytics/device_identifier_manager.h"
#include "analytics/register_types.h"
#include "engine/scene/world.h"

namespace cf {
namespace {

struct Consent : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  Consent() { analytics::RegisterTypes(engine.Types()); }
};

TEST_F(Consent, OfflineNothingIsAskedAndNoIdentifierIsGiven) {
  IdfaManager manager;
  int raised = 0;
  // Added before Init because the event is raised during that call.
  manager.OnInitialized.Add(this, [&](IServiceAsync&, ServiceStatus status) {
    EXPECT_EQ(status, ServiceStatus::SUCCESS);
    ++raised;
  });
  EXPECT_EQ(manager.Init(), ServiceStatus::SUCCESS);
  EXPECT_EQ(raised, 1);

  std::optional<USER_CONSENT> answered;
  manager.AskUserConsentIfNeeded([&](USER_CONSENT consent) { answered = consent; });
  EXPECT_EQ(answered, USER_CONSENT::NotSubmitted) << "answered before the call returns";
  EXPECT_EQ(manager.GetUserConsent(), USER_CONSENT::NotSubmitted);
  EXPECT_EQ(manager.GetIdfa(), std::nullopt);
  // An empty callback is accepted, and the error count below shows that nothing was logged for it.
  manager.AskUserConsentIfNeeded(nullptr);

  Ref<IdfaInternalManager> bridge = IdfaInternalManager::Instance();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Owner().Name(), "~Pellix.IDFA.IdfaInternalManager");
  EXPECT_EQ(engine.Logger().ErrorCount(), 0);
}

/// A platform with a prompt not yet answered, which grants tracking when asked.
class PromptingPlatform final : public AdvertisingIdentifier {
 public:
  USER_CONSENT GetUserConsent() const override { return consent; }
  void RequestIdentifier(std::function<void(const AdvertisingIdentifierAnswer&)> done) override {
    ++asked;
    // Changed before `done` runs, so a callback that reads the consent again already sees the new
    // answer.
    consent = USER_CONSENT::Authorized;
    done({.identifier = "ad-id-1", .trackingEnabled = true});
  }
  USER_CONSENT consent = USER_CONSENT::NotDetermined;
  int asked = 0;
};

TEST_F(Consent, AnUnansweredPromptIsAskedOnceAndItsIdentifierKept) {
  auto platform = std::make_unique<PromptingPlatform>();
  // Taken before the platform moves into the slot, so the test can still read how often it was
  // asked.
  PromptingPlatform& prompt = *platform;
  AdvertisingIdentifierSlot::Install(engine, std::move(platform));
  IdfaManager manager;
  std::vector<USER_CONSENT> answers;
  manager.AskUserConsentIfNeeded([&](USER_CONSENT consent) { answers.push_back(consent); });
  // By now the consent is Authorized, so the second call is answered without another request and
  // `asked` stays at 1.
  manager.AskUserConsentIfNeeded([&](USER_CONSENT consent) { answers.push_back(consent); });
  EXPECT_EQ(prompt.asked, 1);
  EXPECT_EQ(answers, (std::vector{USER_CONSENT::Authorized, USER_CONSENT::Authorized}));
  EXPECT_EQ(manager.GetIdfa(), "ad-id-1");
}

TEST_F(Consent, TheSharedDeviceIdentifierIsSwitchedOff) {
  EXPECT_FALSE(DeviceIdentifierManager::CanUseDeviceIdentifier());
  // The absent identifier is an empty optional, not an empty string.
  EXPECT_EQ(DeviceIdentifierManager::GetDeviceIdentifier(), std::nullopt);
  EXPECT_FALSE(DeviceIdentifierManager::Instance().CanUseLocalStorage());
}

}  // namespace
}  // namespace cf
