/*
 * Queues raw events as a platform would, steps one frame and checks what Input shows during it.
 * Queued events take effect at the next Frame(), and the one after clears presses, releases, text
 * and scroll, so the order is queue, Frame, then read. Two further tests cover Screen's size, safe
 * area and resolution request, and haptics on a machine without any.
 */
#include "engine/platform/input.h"

#include <gtest/gtest.h>

#include "engine/platform/haptics.h"
#include "engine/platform/screen.h"

namespace cf {
namespace {

// `input` is bound from `engine`, so the engine stays declared first.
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
  // Delta covers the whole frame, not the last move: from (10, 20) to (18, 24) is (8, 4).
  EXPECT_EQ(input.Delta(), glm::vec2(8, 4));
  input.QueueUp({18, 24});
  Frame();
  EXPECT_TRUE(input.WasReleased());
  EXPECT_FALSE(input.IsHeld());
  Frame();
  EXPECT_FALSE(input.WasReleased());
  EXPECT_EQ(input.Delta(), glm::vec2(0));
}

TEST_F(InputTest, KeysTextAndTheWheelShowForTheFrameAfterThem) {
  input.QueueKey(Key::Backspace, true);
  input.QueueKey(Key::Backspace, false);
  input.QueueText("7");
  input.QueueText("é");
  input.QueueScroll(1.5f);
  Frame();
  // Counts as pressed although the key went up again in the same frame; KeyChanges keeps both
  // changes in order.
  EXPECT_TRUE(input.WasKeyPressed(Key::Backspace));
  EXPECT_FALSE(input.WasKeyPressed(Key::Enter));
  ASSERT_EQ(input.KeyChanges().size(), 2u);
  EXPECT_FALSE(input.KeyChanges()[1].down);
  EXPECT_EQ(input.TypedText(), "7é");
  EXPECT_EQ(input.Scroll(), 1.5f);
  Frame();
  EXPECT_TRUE(input.KeyChanges().empty());
  EXPECT_EQ(input.TypedText(), "");
  EXPECT_EQ(input.Scroll(), 0);
}

TEST_F(InputTest, CapturedInputReachesOnlyItsHolder) {
  input.SetCaptured(true);
  input.QueueDown({10, 20});
  input.QueueKey(Key::Enter, true);
  input.QueueText("a");
  Frame();
  EXPECT_FALSE(input.WasPressed());
  EXPECT_FALSE(input.IsHeld());
  EXPECT_FALSE(input.WasKeyPressed(Key::Enter));
  EXPECT_EQ(input.TypedText(), "");
  // Capture hides presses, keys and text from the ordinary getters but not the position.
  // Uncaptured() still gives the whole frame to the holder.
  EXPECT_EQ(input.Position(), glm::vec2(10, 20));  // up, where it is
  EXPECT_TRUE(input.Uncaptured().pressed);
  EXPECT_EQ(input.Uncaptured().typed, "a");
  input.SetCaptured(false);
  // No frame is stepped here: the finger never lifted, so the hold shows as soon as capture ends.
  EXPECT_TRUE(input.IsHeld());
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
  // The second argument is the number of fingers down after the event, not a finger's id: it
  // climbs 1, 2, 3 here and falls 2, 1, 0 below.
  input.QueueDown({100, 100}, 1);
  input.QueueDown({300, 300}, 2);
  input.QueueDown({500, 500}, 3);
  Frame();
  EXPECT_EQ(input.TouchCount(), 3);
  EXPECT_EQ(input.Position(), glm::vec2(100, 100));
  input.QueueUp({300, 300}, 2);
  input.QueueUp({500, 500}, 1);
  Frame();
  // One finger remains, so the touch goes on; it is released when the count reaches 0.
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
  // This only files a request. Taking it empties it, so the second take finds nothing.
  screen.SetResolution(864, 1872);
  EXPECT_EQ(screen.TakeRequestedResolution(), glm::ivec2(864, 1872));
  EXPECT_EQ(screen.TakeRequestedResolution(), std::nullopt);
  // Wider than high makes it landscape, and the safe area may be narrower than the screen.
  screen.SetSize(800, 600, {0, 0, 760, 600});
  EXPECT_EQ(screen.Orientation(), ScreenOrientation::Landscape);
  EXPECT_EQ(screen.SafeArea().width, 760);
}

TEST(Haptics, OfflineHapticsClaimNothing) {
  Engine engine{{.echoLog = false}};
  Haptics& haptics = HapticsSlot::Of(engine);
  // With no device behind them these calls must simply return.
  haptics.Start();
  haptics.Play(HapticImpact::Heavy);
  haptics.Release();
  EXPECT_FALSE(haptics.IsSupported());
}

}  // namespace
}  // namespace cf
