#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/haptic_manager.h"
#include "framework/layers_and_tags.h"
#include "framework/register_types.h"

namespace cf {
namespace {

/// Haptics that write down what they were asked to do.
class RecordedHaptics final : public Haptics {
 public:
  // Holds only a reference, because the recorder itself is handed over to the engine while the
  // test still has to read the list.
  explicit RecordedHaptics(std::vector<std::string>& calls) : calls(calls) {}
  bool IsSupported() const override { return true; }
  void Start() override { calls.push_back("start"); }
  void Release() override { calls.push_back("release"); }
  void Play(HapticImpact impact) override {
    // Indexed by the enumerator's value, so Light, Medium and Heavy must stay 0, 1 and 2.
    const char* names[] = {"light", "medium", "heavy"};
    calls.push_back(names[static_cast<int>(impact)]);
  }
  void Vibrate(std::optional<int64_t> milliseconds) override {
    calls.push_back(milliseconds ? "buzz " + std::to_string(*milliseconds) : "buzz");
  }
  void CancelVibration() override { calls.push_back("cancel"); }

 private:
  std::vector<std::string>& calls;
};

TEST(HapticManager, PlaysEachImpactOnTheDevicesHapticsWhileEnabled) {
  // Declared before the engine so that it is destroyed after it; the installed recorder writes
  // through a reference to this list.
  std::vector<std::string> calls;
  Engine engine{{.echoLog = false}};
  framework::RegisterTypes(engine.Types());
  // Installed before the first use of the manager, so that the opening "start" is recorded too.
  HapticsSlot::Install(engine, std::make_unique<RecordedHaptics>(calls));

  Ref<HapticManager> haptics = HapticManager::Instance();
  haptics->Haptic(HapticImpact::Light);
  haptics->Haptic(HapticImpact::Medium);
  haptics->Haptic(HapticImpact::Heavy);
  // Disabling must add "release" and enabling again a second "start", which is why both words
  // stand between "heavy" and "buzz" in the expected list.
  haptics->SetEnabled(false);
  haptics->SetEnabled(true);
  Vibrator::Vibrate();
  Vibrator::Vibrate(40);
  Vibrator::Cancel();
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "light", "medium", "heavy", "release",
                                             "start", "buzz", "buzz 40", "cancel"}));
}

TEST(Tags, NamesTheGameLayersAndTheirMasks) {
  // A known layer's mask is 1 shifted by its number: Ground is 12, so 1 << 12 = 4096. An unknown
  // name gives -1 and a mask with just bit 31 set, not an empty mask.
  const struct {
    const char* name;
    int number;
    uint32_t mask;
  } cases[] = {{"Default", 0, 1},           {"Ignore Raycast", 2, 4},
               {"Ground", 12, 4096},        {"ProjectileLayerFront", 14, 16384},
               {"ground", -1, 0x80000000u},  // names are matched exactly
               {"Layer 3", -1, 0x80000000u}};
  for (auto [name, number, mask] : cases) {
    EXPECT_EQ(Tags::LayerNameToInt(name), number) << name;
    EXPECT_EQ(Tags::LayerNameToMask(name), mask) << name;
  }
  EXPECT_EQ(LayerTagConstants::GroundMask, 4096u);
  EXPECT_EQ(Tags::LayerNameToInt(Tags::DEFAULT_LAYER), LayerTagConstants::DefaultLayer);
}

TEST(SceneObjectUtils, SetsTheLayerOfEveryDescendant) {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  Ref<SceneObject> house = world.CreateObject("House");
  Ref<SceneObject> roof = world.CreateObject("Roof", house->TransformRef());
  Ref<SceneObject> chimney = world.CreateObject("Chimney", roof->TransformRef());
  Ref<SceneObject> door = world.CreateObject("Door", house->TransformRef());
  Ref<SceneObject> street = world.CreateObject("Street");
  // Chimney is a grandchild of House, so the call has to go deeper than direct children; Street is
  // a separate root and must keep layer 0.
  SceneObjectUtils::SetLayerRecursively(house, LayerTagConstants::IgnoreRaycastLayer);
  for (const Ref<SceneObject>& part : {house, roof, chimney, door})
    EXPECT_EQ(part->Layer(), 2) << part->Name();
  EXPECT_EQ(street->Layer(), 0);
  SceneObjectUtils::SetLayerRecursively(nullptr, 5);  // nothing
}

}  // namespace
}  // namespace cf
