/*
 * Logs from a second thread and looks at what arrives before and after the next frame. A plain
 * message waits for the update, where its switch is checked, while a warning is written without
 * waiting.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"
#include "toolkit/drune_log.h"
#include "toolkit/register_types.h"

namespace cf {
namespace {

TEST(DruneLogThreads, APlainMessageFromAnotherThreadIsCheckedAndWrittenAtTheNextUpdate) {
  test::TempDir dir;
  const auto file = dir / "assets/resources/Console/ConsoleTagEnablerObject.json";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << R"({"type": "Drune.Logging.ConsoleTagEnablerObject",
                             "tagsEnabled": [{"source": "Web", "enabled": true}]})";
  // Declared before the engine, so that it outlives the listener that holds a reference to it.
  std::vector<std::string> lines;  // written on this thread only, once the worker is done
  Engine engine{{.assetsFolder = dir / "assets", .echoLog = false}};
  World::Of(engine);
  assets::RegisterTypes(engine.Types());
  toolkit::RegisterTypes(engine.Types());
  engine.Logger().AddListener(&lines,
                              [&lines](const LogEntry& entry) { lines.push_back(entry.message); });

  // Joining at once puts everything the worker did before the checks below, so they need no lock.
  std::thread([] {
    DruneLog::Log(DruneLog::LogSource::Web, "reply", 200);
    DruneLog::Log(DruneLog::LogSource::Shop, "dropped");
    DruneLog::LogWarning(DruneLog::LogSource::Web, "slow");
  }).join();
  // The warning was logged last but is the only line so far; the plain messages still wait.
  EXPECT_EQ(lines, (std::vector<std::string>{"[web]: slow"}));
  engine.StepFrames(1);
  // The update writes the message of the enabled source and drops that of Shop, which the file
  // does not list.
  EXPECT_EQ(lines, (std::vector<std::string>{"[web]: slow", "[web]: reply 200"}));
}

}  // namespace
}  // namespace cf
