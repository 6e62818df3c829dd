// Installs the build under a new prefix, as a packager would, and runs what it installed from
// elsewhere, without the build's own folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "child_process.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// One installed tree is followed through three runs: a version query, a launch with an unknown
// scene, and a short game ended by a signal. The order matters: the install has to succeed before
// its files are read, and the tree is renamed before anything in it runs. `launch` gives the three
// runs the same environment and working folder. Without CF_BUILD_DIR and CF_CMAKE the test fails
// at once.
TEST(Install, GivesAProgramThatFindsItsContentWhereverItLiesWithADesktopEntryAndAnIcon) {
  const char* build = std::getenv("CF_BUILD_DIR");
  const char* cmake = std::getenv("CF_CMAKE");
  ASSERT_TRUE(build && cmake) << "set CF_BUILD_DIR and CF_CMAKE";
  test::TempDir root, elsewhere;
  const fs::path prefix = root / "first";
  const test::Ended installed =
      test::RunToEnd({.arguments = {cmake, "--install", build, "--prefix", prefix.string()}});
  ASSERT_EQ(installed.code, 0) << installed.out << installed.err;

  const std::string desktop = test::Slurp(prefix / "share/applications/cinderfall.desktop");
  // The leading newline ties a key to the start of its line, and the one after Exec's value rules
  // out extra arguments. Categories has no closing newline, so more categories may follow.
  for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=cinderfall\n",
                           "\nIcon=cinderfall\n", "\nCategories=Game;"})
    EXPECT_NE(desktop.find(line), std::string::npos) << line;
  const std::string icon = test::Slurp(prefix / "share/icons/hicolor/256x256/apps/cinderfall.png");
  ASSERT_GE(icon.size(), 24u);
  EXPECT_EQ(icon.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // A PNG holds its width and height as big-endian 32-bit numbers at offsets 16 and 20, so 0 0 1 0
  // is 256. The explicit length keeps the zero bytes, at which a plain literal would end.
  EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\1\0\0\0\1\0", 8)) << "256 x 256 pixels";

  // Moved after the install, and run from another folder with no hint of where the content is.
  const fs::path moved = root / "moved";
  fs::rename(prefix, moved);
  const std::string program = (moved / "bin/cinderfall").string();
  auto launch = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program);
    return test::Launch{.arguments = arguments,
                        .set = {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"},
                        .unset = {"CF_ASSETS", "CF_GENERATED_ASSETS"},
                        .folder = elsewhere.Path()};
  };
  EXPECT_EQ(test::RunToEnd(launch({"--version"})).out, "cinderfall 0.1.0\n");

  const test::Ended unknown =
      test::RunToEnd(launch({"--data-dir", (root / "data").string(), "--scene", "nowhere"}));
  // The error has to name the assets under the new place; a path fixed at install time would still
  // say "first".
  EXPECT_NE(unknown.err.find("in " + (moved / "share/cinderfall/assets").string()),
            std::string::npos)
      << unknown.err;

  test::Child game(launch({"--data-dir", (root / "data").string(), "--size", "90x160"}));
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const test::Ended played = game.Stop(SIGTERM);
  EXPECT_EQ(played.code, 0) << played.err;
  EXPECT_TRUE(played.ErrLines("cannot").empty()) << played.err;
  EXPECT_TRUE(fs::exists(root / "data/instance.lock"));
}

}  // namespace
}  // namespace cf
