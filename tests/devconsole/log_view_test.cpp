/*
 * Checks the console's log view: which lines it holds, how it colours them by level, and that it
 * drops the oldest ones beyond its limit. The first test reaches the view by tapping through the
 * console; the second builds one directly on the engine and reads its stored lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"
#include "devconsole/log_view_builder.h"

namespace cf {
namespace {

using test::ConsoleFixture;

TEST(LogView, ShowsTheLinesLoggedSinceTheStartWarningsAndErrorsColoured) {
  ConsoleFixture f;
  f.AddSwitch();
  f.engine.Logger().Info("the crater woke");
  f.engine.Logger().Warning("lava is near the school");
  f.engine.Logger().Error("the school burned");
  ASSERT_TRUE(f.console.Open());
  f.engine.StepFrames(1);
  f.Tap("Log");
  ASSERT_EQ(f.console.CurrentView().Title(), "Log");
  EXPECT_NE(f.console.CurrentView().Root().Find("the crater woke"), nullptr);
  // Warnings and errors are found by their label with the colour tags around it, while plain
  // information lines carry no tags.
  EXPECT_NE(f.console.CurrentView().Root().Find("<color=#ffcc55>lava is near the school</color>"),
            nullptr);
  EXPECT_NE(f.console.CurrentView().Root().Find("<color=#ff6655>the school burned</color>"),
            nullptr);

  f.engine.Logger().Info("a later line");
  f.engine.StepFrames(1);
  EXPECT_NE(f.console.CurrentView().Root().Find("a later line"), nullptr);
  f.Tap("Clear");
  EXPECT_EQ(f.console.CurrentView().Root().Find("the crater woke"), nullptr);
}

TEST(LogView, KeepsOnlyTheLatestLines) {
  ConsoleFixture f;
  LogViewBuilder view(f.engine);
  for (size_t i = 0; i < LogViewBuilder::kKeptLines + 5; ++i)
    f.engine.Logger().Info("line " + std::to_string(i));
  const std::deque<LogEntry> lines = view.Lines();
  ASSERT_EQ(lines.size(), LogViewBuilder::kKeptLines);
  EXPECT_EQ(lines.front().message, "line 5");
  EXPECT_EQ(lines.back().message, "line " + std::to_string(LogViewBuilder::kKeptLines + 4));
}

}  // namespace
}  // namespace cf
