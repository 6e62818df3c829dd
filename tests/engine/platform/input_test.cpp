#include "engine/platform/input.h"

#include <gtest/gtest.h>

#include "engine/platform/haptics.h"
#include "engine/platform/screen.h"

namespace cf {
namespace {

struct InputTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  Input& input = Input::Of(engine);
  void Frame() { engine.Step(1.0 / 60); }
};

TEST_F(InputTest, PressHoldAndReleaseEachShowForOneFrame) {
  input.QueueDown({10, 20});
  Frame();
  EXPECT_TRUE(input.WasPressed());
  EXPECT_TRUE(input.IsHeld());
  EXPECT_EQ(input.Position(), glm::vec2(10, 20));
  input.QueueMove({15, 20});
  input.QueueMove({18, 24});
  Frame();
  EXPECT_FALSE(input.WasPressed());
  EXPECT_TRUE(input.IsHeld());
  EXPECT_EQ(input.Delta(), glm::vec2(8, 4));
  input.QueueUp({18, 24});
  Frame();
  EXPECT_TRUE(input.WasReleased());
  EXPECT_FALSE(input.IsHeld());
  Frame();
  EXPECT_FALSE(input.WasReleased());
  EXPECT_EQ(input.Delta(), glm::vec2(0));
}

TEST_F(InputTest, ATapWithinOneFrameIsBothPressAndRelease) {
  input.QueueDown({5, 5});
  input.QueueUp({5, 5});
  Frame();
  EXPECT_TRUE(input.WasPressed());
  EXPECT_TRUE(input.WasReleased());
  EXPECT_FALSE(input.IsHeld());
  EXPECT_EQ(input.MaxTouchCount(), 1);
}

TEST_F(InputTest, FurtherFingersCountWithoutMovingThePointer) {
  input.QueueDown({100, 100}, 1);
  input.QueueDown({300, 300}, 2);
  input.QueueDown({500, 500}, 3);
  Frame();
  EXPECT_EQ(input.TouchCount(), 3);
  EXPECT_EQ(input.Position(), glm::vec2(100, 100));
  input.QueueUp({300, 300}, 2);
  input.QueueUp({500, 500}, 1);
  Frame();
  EXPECT_TRUE(input.IsHeld());
  EXPECT_FALSE(input.WasReleased());
  EXPECT_EQ(input.Position(), glm::vec2(100, 100));
  input.QueueUp({110, 100}, 0);
  Frame();
  EXPECT_TRUE(input.WasReleased());
  EXPECT_EQ(input.MaxTouchCount(), 3) << "the most fingers of the touch that just ended";
  Frame();
  EXPECT_EQ(input.MaxTouchCount(), 0);
}

TEST(Screen, StartsFromTheDeviceFactsWithTheWholeScreenAsSafeArea) {
  Engine engine{
      {.device = {.dpi = 0, .screenWidth = 1080, .screenHeight = 2340}, .echoLog = false}};
  Screen& screen = Screen::Of(engine);
  EXPECT_EQ(screen.Size(), glm::ivec2(1080, 2340));
  EXPECT_EQ(screen.SafeArea(), (Rect{0, 0, 1080, 2340}));
  EXPECT_EQ(screen.Orientation(), ScreenOrientation::Portrait);
  screen.SetResolution(864, 1872);
  EXPECT_EQ(screen.TakeRequestedResolution(), glm::ivec2(864, 1872));
  EXPECT_EQ(screen.TakeRequestedResolution(), std::nullopt);
  screen.SetSize(800, 600, {0, 0, 760, 600});
  EXPECT_EQ(screen.Orientation(), ScreenOrientation::Landscape);
  EXPECT_EQ(screen.SafeArea().width, 760);
}

TEST(Haptics, OfflineHapticsClaimNothing) {
  Engine engine{{.echoLog = false}};
  Haptics& haptics = HapticsSlot::Of(engine);
  haptics.Start();
  haptics.Play(HapticImpact::Heavy);
  haptics.Release();
  EXPECT_FALSE(haptics.IsSupported());
}

}  // namespace
}  // namespace cf
