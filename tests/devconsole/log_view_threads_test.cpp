/*
 * Logs from several threads while the main thread steps frames with the log view shown, then
 * checks that no line was lost.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "console_fixture.h"
#include "devconsole/log_view_builder.h"

namespace cf {
namespace {

TEST(LogView, HearsLinesFromOtherThreadsWhileItIsShown) {
  test::ConsoleFixture f;
  f.AddSwitch();
  ASSERT_TRUE(f.console.Open());
  f.console.RunCommand(*f.console.FindCommand("Console/Log"));
  constexpr int kThreads = 4;
  constexpr int kLines = 50;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([&f, t] {
      for (int i = 0; i < kLines; ++i)
        f.engine.Logger().Info(fmt::format("writer {} line {}", t, i));
    });
  // Frames run while the writers log, so refreshing the view overlaps with new lines arriving. The
  // frame after the joins brings in what came last.
  for (int frame = 0; frame < 20; ++frame) f.engine.StepFrames(1);
  for (std::thread& writer : writers) writer.join();
  f.engine.StepFrames(1);
  const auto& log = static_cast<LogViewBuilder&>(f.console.CurrentView());
  // Four writers of 50 lines give exactly 200, which also needs the view's limit to be at least
  // that high.
  EXPECT_EQ(log.Lines().size(), static_cast<size_t>(kThreads * kLines));
  for (int t = 0; t < kThreads; ++t)
    EXPECT_NE(f.console.CurrentView().Root().Find(fmt::format("writer {} line {}", t, kLines - 1)),
              nullptr);
}

}  // namespace
}  // namespace cf
