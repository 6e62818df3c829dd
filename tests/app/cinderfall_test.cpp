// Runs the cinderfall program as a player or a script would.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "child_process.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

// The fallback is a bare name: the shell in RunProgram looks it up on PATH, but test::Child hands
// it to execve, which takes it relative to the working folder.
std::string Program() {
  const char* program = std::getenv("CF_PROGRAM");
  return program ? program : "cinderfall";
}

using Outcome = test::ShellRun;

/// Runs the program through the shell with `arguments`, capturing both outputs.
Outcome RunProgram(const std::string& environment, const std::string& arguments) {
  // popen catches standard output only, so 2>&1 folds the error lines into the same text. The
  // environment goes first because the shell reads leading NAME=VALUE words as settings for this
  // one command.
  return test::RunShell(environment + " " + Program() + " " + arguments + " 2>&1");
}

TEST(Cinderfall, AnswersItsFlagsAndRefusesABadOneInOneLine) {
  const struct {
    const char* arguments;
    int code;
    const char* said;
  } cases[] = {
      {"--version", 0, "cinderfall 0.1.0\n"},
      {"--bogus", 2,
       "cinderfall: The following argument was not expected: --bogus (see cinderfall --help)\n"},
      {"--size 12", 2,
       "cinderfall: --size: expected WIDTHxHEIGHT, such as 540x960 (see cinderfall --help)\n"},
  };
  // The whole output is compared, not searched, so one extra line from the program fails the case.
  for (const auto& [arguments, code, said] : cases) {
    const Outcome outcome = RunProgram("", arguments);
    EXPECT_EQ(outcome.code, code) << arguments;
    EXPECT_EQ(outcome.output, said) << arguments;
  }
  EXPECT_NE(RunProgram("", "--help").output.find("--scene"), std::string::npos);
}

TEST(Cinderfall, RefusesBrokenSettingsAndAnUnknownSceneInOneLine) {
  test::TempDir folder;
  // The temporary stream closes at the end of this statement, so the settings are on disk before
  // the program starts.
  std::ofstream(folder / "settings.json") << R"({"backendUrl": "", "bogus": 1})";
  // A leak report would add lines to the output and change the exit code, both of which are
  // checked below.
  const std::string offscreen = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0";
  const Outcome settings =
      RunProgram(offscreen, "--settings " + (folder / "settings.json").string());
  EXPECT_EQ(settings.code, 1);
  EXPECT_NE(settings.output.find("unknown setting 'bogus'"), std::string::npos) << settings.output;
  EXPECT_EQ(std::count(settings.output.begin(), settings.output.end(), '\n'), 1);

  const Outcome scene =
      RunProgram(offscreen, "--data-dir " + folder.Path().string() + " --scene nowhere");
  EXPECT_EQ(scene.code, 1);
  EXPECT_EQ(scene.output.rfind("cinderfall: --scene nowhere: there is no scenes/nowhere.json", 0),
            0u)
      << scene.output;
  EXPECT_EQ(std::count(scene.output.begin(), scene.output.end(), '\n'), 1);
}

TEST(Cinderfall, WithoutADisplaySaysWhatToDoAndFails) {
  // Forcing x11 while DISPLAY is unset keeps SDL from choosing another driver that would work.
  const Outcome outcome = RunProgram("env -u DISPLAY SDL_VIDEODRIVER=x11", "");
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.output,
            "cinderfall: cannot open a window (x11 not available); with no display, set "
            "SDL_VIDEODRIVER=offscreen\n");
}

TEST(Cinderfall, RunsUntilInterruptedOrTerminatedThenEndsCleanly) {
  for (int signal : {SIGINT, SIGTERM}) {
    test::TempDir data;
    // The GPU driver's few allocations at exit are not the program's leaks.
    test::Child game(
        {.arguments = {Program(), "--data-dir", data.Path().string(), "--size", "90x160"},
         .set = {"ASAN_OPTIONS=detect_leaks=0", "SDL_VIDEODRIVER=offscreen"}});
    // Time for the game to start; a signal that comes before its handler is in place would kill
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const test::Ended ended = game.Stop(signal);
    // Ended keeps code at -1 when a signal ended the program, so 0 shows that it caught the signal
    // and returned by itself.
    EXPECT_EQ(ended.code, 0) << "signal " << signal << ": " << ended.err;
    EXPECT_TRUE(std::filesystem::is_directory(data.Path()));
  }
}

}  // namespace
}  // namespace cf
