#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "engine/platform/frame_pacer.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"

namespace cf {
namespace {

TEST(Window, OpensWithNoDisplayAndReportsTheWholeSurface) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Kept open to the end of the program: closing it unloads the GPU driver, whose allocations
  // at exit would then read as leaks.
  static Window* window = new Window({.width = 90, .height = 160, .hidden = true});
  EXPECT_EQ(window->DrawableSize(), glm::ivec2(90, 160));
  DeviceInfo device;
  window->FillDeviceInfo(device);
  EXPECT_EQ(device.screenWidth, 90);
  EXPECT_EQ(device.screenHeight, 160);
  EXPECT_EQ(device.safeArea, (Rect{0, 0, 90, 160}));

  Engine engine{{.device = device, .echoLog = false}};
  const WindowEvents events = window->Poll(Input::Of(engine), Screen::Of(engine));
  EXPECT_FALSE(events.quit);
  EXPECT_EQ(Screen::Of(engine).Size(), glm::ivec2(90, 160));
}

TEST(Window, WithoutADisplayTheErrorSaysWhatToDo) {
  // The child starts afresh: a fork of a process with GPU threads may hang.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("DISPLAY");
        try {
          Window window;
        } catch (const PlatformError& error) {
          std::fprintf(stderr, "%s\n", error.what());
          std::_Exit(3);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(3), "set SDL_VIDEODRIVER=offscreen");
}

TEST(FramePacer, HoldsTheFrameRate) {
  FramePacer pacer;
  const auto start = std::chrono::steady_clock::now();
  double measured = 0;
  for (int frame = 0; frame < 6; ++frame) measured += pacer.Pace(100);
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(elapsed, 0.055);
  EXPECT_NEAR(measured, elapsed, 0.005);
}

}  // namespace
}  // namespace cf
