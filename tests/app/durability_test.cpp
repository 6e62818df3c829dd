// The game and the playtest bot on real data folders, as a player's system treats them: killed at
// any moment, handed damaged files, a folder that cannot be written or is full, and a second copy.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/data_folder.h"
#include "app/game_start.h"
#include "child_process.h"
#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/json.h"
#include "engine/scene/world.h"
#include "framework/level_profile.h"
#include "framework/profile.h"
#include "game/levels/volcano_profile_manager.h"
#include "persistence/data_cache.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A variable that is set but empty counts as unset, so the fallback is used then too.
std::string FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

const std::vector<std::string> kOffscreen = {"SDL_VIDEODRIVER=offscreen",
                                             "ASAN_OPTIONS=detect_leaks=0"};

// The data folder always lands at arguments[2]; the test of unwritable folders reads it back from
// there to build the warning it expects. The extra flags follow it.
test::Launch Playtest(const fs::path& data, std::vector<std::string> more) {
  test::Launch launch{.arguments = {FromEnvironment("CF_PLAYTEST", "cinderfall-playtest"),
                                    "--data-dir", data.string()},
                      .set = kOffscreen};
  launch.arguments.insert(launch.arguments.end(), more.begin(), more.end());
  return launch;
}

// No time limit is passed, so callers end the game with a signal.
test::Launch Game(const fs::path& data) {
  return {.arguments = {FromEnvironment("CF_PROGRAM", "cinderfall"), "--data-dir", data.string(),
                        "--size", "90x160"},
          .set = kOffscreen};
}

/// The saved level that a short idle playtest reports, or -1 when it printed no report.
int ReportedLevel(const test::Ended& run) {
  // The report is one line of JSON, taken from the first brace to the next newline. With no
  // newline after it, find returns npos and substr simply runs to the end of the output.
  const size_t start = run.out.find('{');
  if (start == std::string::npos) return -1;
  const JSONPtr line = JSONNode::Parse(run.out.substr(start, run.out.find('\n', start) - start));
  return (*line)["level"].AsInt();
}

// Reads the same line as ReportedLevel. A missing report gives -1, so a check for 0 errors also
// fails when the program died before reporting.
int64_t ReportedErrors(const test::Ended& run) {
  const size_t start = run.out.find('{');
  if (start == std::string::npos) return -1;
  const JSONPtr line = JSONNode::Parse(run.out.substr(start, run.out.find('\n', start) - start));
  return (*line)["errors"].AsInt();
}

/// Saves `level` as the player's progress, through the game's own code, as a won city does, and
/// in the save file too.
void SaveLevel(const fs::path& data, int level) {
  // The engine lives only as long as this call, so nothing here still has the folder in use when a
  // caller starts a program on it.
  Engine engine(EngineOptions{.dataFolder = data,
                              .assetsFolder = app::AssetsFolder(),
                              .generatedAssetsFolder = app::GeneratedAssetsFolder(),
                              .echoLog = false});
  app::RegisterLibraries(engine, {});
  VolcanoProfileManager::VolcanoProfile progress;
  progress.level = level;
  // Progress is stored twice, under this key and in the Profile below. SavedLevel reads back only
  // this one.
  DataCache::SetObject(VolcanoProfileManager::VOLCANO_PROFILE, progress);
  DataCache::Save();
  Ref<Profile> saveFile = Profile::Instance();
  saveFile->GetData<LevelProfileData>()->level = level;
  saveFile->Save();
}

/// Every file below `folder`, by name relative to it, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  // The map sorts by name, so two snapshots compare equal whatever order the directory is walked
  // in. Folders themselves are not recorded, only regular files.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = test::Slurp(entry.path());
  return files;
}

// Matches anywhere in the relative path, so leftovers in subfolders are found as well.
std::vector<std::string> Named(const fs::path& folder, const std::string& part) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Files(folder))
    if (name.find(part) != std::string::npos) names.push_back(name);
  return names;
}

/// The warnings of the save file's first use on `data`, as energy or the worlds make it.
std::vector<std::string> FirstReadOfTheSaveFile(const fs::path& data) {
  Engine engine(EngineOptions{.dataFolder = data,
                              .assetsFolder = app::AssetsFolder(),
                              .generatedAssetsFolder = app::GeneratedAssetsFolder(),
                              .echoLog = false});
  std::vector<std::string> warnings;
  // The listener is added before the libraries are registered, so that warnings given during
  // registration are caught too.
  engine.Logger().AddListener(&warnings, [&warnings](const LogEntry& entry) {
    if (entry.level != LogLevel::Info) warnings.push_back(entry.message);
  });
  app::RegisterLibraries(engine, {});
  // Asking for the instance is what makes the save file be read; the result is not needed.
  Profile::Instance();
  // The listener writes into a local that is destroyed before the engine, so it must be gone
  // before the engine's own shutdown can log.
  engine.Logger().RemoveListeners(&warnings);
  return warnings;
}

/// A data folder as a game leaves it: progress at `level`, and what a short play writes.
void PlayedFolder(const fs::path& data, int level) {
  // The level is saved first, so the short run both adds its own files and proves that the program
  // reads the level back.
  SaveLevel(data, level);
  const test::Ended run = test::RunToEnd(Playtest(data, {"--idle", "--max-seconds", "3"}));
  ASSERT_EQ(ReportedLevel(run), level) << run.err;
}

/// The saved level, read back through the game's own code.
int SavedLevel(const fs::path& data) {
  Engine engine(EngineOptions{.dataFolder = data,
                              .assetsFolder = app::AssetsFolder(),
                              .generatedAssetsFolder = app::GeneratedAssetsFolder(),
                              .echoLog = false});
  app::RegisterLibraries(engine, {});
  return DataCache::GetObject(VolcanoProfileManager::VOLCANO_PROFILE,
                              VolcanoProfileManager::VolcanoProfile{})
      .level;
}

/// In a child process, never returning: the game on `data` at its own pace, its level going up
/// every third frame as a won city raises it, each new level appended to `report` once raised.
/// Each raise writes, so a kill nearly always lands in a write.
[[noreturn]] void ClimbLevels(const fs::path& data, const fs::path& report) {
  // Each level goes out in one unbuffered write. What write has handed to the kernel survives
  // SIGKILL, whereas lines in a stream's buffer would be lost with the process.
  const int out = ::open(report.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  Engine engine(EngineOptions{.dataFolder = data,
                              .assetsFolder = app::AssetsFolder(),
                              .generatedAssetsFolder = app::GeneratedAssetsFolder(),
                              .echoLog = false});
  app::RegisterLibraries(engine, {});
  app::LoadFirstScene(engine, app::kFirstScene);
  World& world = World::Of(engine);
  auto last = std::chrono::steady_clock::now();
  for (int frame = 0;; ++frame) {
    const auto now = std::chrono::steady_clock::now();
    // Steps by the real time since the last frame, so that timed saves come at the pace they have
    // in play.
    engine.Step(std::chrono::duration<double>(now - last).count());
    last = now;
    // Looked up anew each frame because it does not exist until the scene has brought it in; until
    // then the frame is skipped.
    Ref<VolcanoProfileManager> profile = world.FindObjectOfType<VolcanoProfileManager>();
    if (frame % 3 != 0 || !profile) continue;
    profile->IncrementLevel();
    // Reported only after the raise, so the report can lag the saved level by one but should not
    // run ahead of it.
    const std::string line = std::to_string(profile->Level()) + "\n";
    // _exit leaves without running the destructors and exit handlers that this forked copy shares
    // with the test.
    if (::write(out, line.data(), line.size()) < 0) ::_exit(1);
  }
}

TEST(Durability, KilledWhileItSavesItKeepsEveryLevelItReached) {
  // All the kills hit the same data folder, so damage would carry over to the next run. The
  // reports live in a second folder, out of the file searches on the first.
  test::TempDir data, scratch;
  std::mt19937 random(17);
  int cutShort = 0, highest = 0;
  for (int kill = 0; kill < 16; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const fs::path report = scratch / ("levels-" + std::to_string(kill));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // There is no exec: the child is a copy of this test process. ClimbLevels never returns, which
    // keeps the child from running on into the parent's checks.
    if (child == 0) ClimbLevels(data.Path(), report);
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(1500, 4000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An exit of its own, such as the _exit(1) on a failed report, would mean that the kill tested
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "it ended before the kill";

    std::istringstream lines(test::Slurp(report));
    // A child killed before its first report leaves an empty file, and highest then stays at the
    // level kept from the run before.
    for (int level = 0; lines >> level;) highest = std::max(highest, level);
    cutShort += !Named(data.Path(), ".tmp-").empty();
    // Removed here so that a leftover is counted for one kill only.
    for (const std::string& name : Named(data.Path(), ".tmp-")) fs::remove(data / name);
    const int saved = SavedLevel(data.Path());
    // The level last reported, or the one after it when the kill came between its write and
    // its report.
    EXPECT_GE(saved, highest);
    // For example, if the report ends at 41, the folder may hold 41, or 42 when the kill came
    // after the save and before the report line.
    EXPECT_LE(saved, highest + 1);
    // A file set aside as unreadable would mean that a half-written one had stood under its real
    // name.
    EXPECT_TRUE(Named(data.Path(), "unreadable").empty());
    highest = saved;  // the next run climbs from what was kept
  }
  // Holds only if the climb gained more than one level per kill on average; without it, children
  // that never got as far as raising a level would pass.
  EXPECT_GT(highest, 16) << "the levels went up";
  RecordProperty("kills_that_cut_a_write_short", cutShort);
  std::cout << "kills that cut a write short: " << cutShort << " of 16\n";
}

TEST(Durability, KilledAtAnyMomentTheProgramsStartAgainWithTheirLevelAndNothingSetAside) {
  test::TempDir data;
  SaveLevel(data.Path(), 3);
  std::mt19937 random(5);
  int leftovers = 0;
  // The first five delays are 100, 300, 500, 700 and 900 ms; the rest are drawn from 300 to 3000
  // ms.
  for (int kill = 0; kill < 9; ++kill) {
    // Early kills land in the start; later ones in play.
    const auto delay = std::chrono::milliseconds(
        kill < 5 ? 100 + 200 * kill : std::uniform_int_distribution<int>(300, 3000)(random));
    // Kills 2, 5 and 8 hit the game itself and the others the playtest bot, so each takes over a
    // folder that the other left.
    const bool game = kill % 3 == 2;
    test::Child child(
        game ? Game(data.Path())
             : Playtest(data.Path(), {"--seed", std::to_string(kill), "--max-seconds", "600"}));
    std::this_thread::sleep_for(delay);
    // SIGKILL cannot be caught, so the program gets no chance to finish a write or tidy up.
    const test::Ended killed = child.Stop(SIGKILL);
    ASSERT_EQ(killed.signal, SIGKILL) << "it ended before the kill: " << killed.err;
    EXPECT_EQ(killed.err.find("another copy"), std::string::npos) << "a lock outlived its game";
    // Only counted, not checked: whether a temporary file is left depends on where the kill fell.
    leftovers += !Named(data.Path(), ".tmp-").empty();
    EXPECT_TRUE(Named(data.Path(), "unreadable").empty()) << "after kill " << kill;
    for (const char* file : {"preferences.json", "data.json"}) {
      // A file may not exist yet after an early kill. Only one that exists has to be whole JSON.
      if (auto text = ReadFile(data / file)) {
        EXPECT_NO_THROW(JSONNode::Parse(*text)) << file;
      }
    }
  }
  // An undisturbed run that ends by itself, so its report shows the level after all nine kills and
  // its start clears what they left.
  const test::Ended again = test::RunToEnd(Playtest(data.Path(), {"--idle", "--max-seconds", "1"}));
  EXPECT_EQ(ReportedLevel(again), 3) << again.err;
  EXPECT_EQ(ReportedErrors(again), 0) << again.err;
  EXPECT_TRUE(Named(data.Path(), ".tmp-").empty()) << "the start clears writes cut short";
  EXPECT_TRUE(Named(data.Path(), "unreadable").empty());
  RecordProperty("kills_that_left_a_write_behind", leftovers);
}

TEST(Durability, ADamagedFileIsSetAsideWithOneLineAndPlayGoesOn) {
  test::TempDir played;
  PlayedFolder(played.Path(), 2);
  // The undamaged bytes are kept in memory, and each case below builds a fresh folder from them
  // with one file spoiled.
  const std::map<std::string, std::string> good = Files(played.Path());
  std::vector<std::string> written;
  for (const auto& [name, bytes] : good)
    if (name != app::DataFolder::kLockFile) written.push_back(name);
  // Pins the set of files to damage, in the map's sorted order. If a short play wrote another
  // file, this would fail and the new one would need its place here.
  ASSERT_EQ(written, (std::vector<std::string>{"data.json", "preferences.json"}));

  const struct {
    const char* damage;
    std::string (*make)(const std::string&);
  } damages[] = {
      {"empty", [](const std::string&) { return std::string(); }},
      {"cut short", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
      {"garbled",
       [](const std::string& bytes) {
         std::string garbled = bytes;
         // Overwrites up to eight bytes from a third of the way in and keeps the length. In a
         // 30-byte file, bytes 10 to 17 become 0xC3 to 0xC6 and then 0xC0 to 0xC3. Each is a lead
         // byte with no continuation after it, so the text is not valid UTF-8.
         for (size_t i = garbled.size() / 3; i < garbled.size() / 3 + 8 && i < garbled.size(); ++i)
           garbled[i] = static_cast<char>(0xC0 + i % 7);
         return garbled;
       }},
  };
  for (const std::string& name : written) {
    for (const auto& [damage, make] : damages) {
      SCOPED_TRACE(name + ", " + damage);
      test::TempDir data;
      for (const auto& [file, bytes] : good) {
        fs::create_directories((data / file).parent_path());
        std::ofstream(data / file, std::ios::binary) << (file == name ? make(bytes) : bytes);
      }
      // The same function on the same bytes gives the same damage again, so this equals what was
      // written to disk above.
      const std::string broken = make(good.at(name));
      const test::Ended run =
          test::RunToEnd(Playtest(data.Path(), {"--idle", "--max-seconds", "2"}));
      // The level may have gone with the damaged file, so any reported level will do; -1 would
      // mean no report.
      EXPECT_GE(ReportedLevel(run), 0) << "it played: " << run.err;
      EXPECT_EQ(ReportedErrors(run), 0) << run.err;
      std::vector<std::string> said = run.ErrLines("cannot be read");
      // The cities played so far never open the save file: its first reader is the one to say.
      for (const std::string& line : FirstReadOfTheSaveFile(data.Path()))
        if (line.find("cannot be read") != std::string::npos) said.push_back(line);
      // One line in total from the two readers: the run itself, and the first use of the save file
      // after it. A second line would mean that the same damage was told twice.
      ASSERT_EQ(said.size(), 1u) << run.err;
      EXPECT_NE(said[0].find(name), std::string::npos) << said[0];
      EXPECT_NE(said[0].find(name + ".unreadable-1"), std::string::npos) << said[0];
      // The folder is new for each case, so the first number is the one taken. A missing file
      // gives an empty optional, which also compares unequal.
      EXPECT_EQ(ReadFile(data / (name + ".unreadable-1")), broken) << "moved, never rewritten";
    }
  }
}

/// Makes `folder` and its files read-only; as root, the program is then run as nobody.
void MakeReadOnly(const fs::path& folder) {
  // Root ignores permission bits, so as root the files are handed to the user the program will run
  // as. Otherwise the chown calls are skipped.
  const bool root = ::geteuid() == 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    EXPECT_TRUE(!root || ::chown(entry.path().c_str(), test::kNobody, test::kNobody) == 0);
    if (entry.is_regular_file()) fs::permissions(entry.path(), fs::perms(0444));
  }
  EXPECT_TRUE(!root || ::chown(folder.c_str(), test::kNobody, test::kNobody) == 0);
  // Mode 0555 still lets the folder be entered and listed, but no file can be created, renamed or
  // removed in it, which read-only files alone would not prevent.
  fs::permissions(folder, fs::perms(0555));
}

TEST(Durability, AFolderThatCannotBeWrittenIsToldOnceAndItsFilesStayWhole) {
  test::TempDir readOnly, notAFolder;
  PlayedFolder(readOnly.Path(), 4);
  MakeReadOnly(readOnly.Path());
  std::ofstream(notAFolder / "data") << "a file where the folder should be";

  // Not idle, and longer than the other runs, so that the bot plays and the program has something
  // to save.
  test::Launch readOnlyRun = Playtest(readOnly.Path(), {"--max-seconds", "8"});
  readOnlyRun.asNobody = true;
  readOnlyRun.set.push_back("XDG_CONFIG_HOME=/nonexistent");  // root's own is closed to nobody
  const struct {
    const char* what;
    test::Launch launch;
    fs::path folder;
    int level;  ///< The old progress, where it can be read.
  } cases[] = {
      {"read-only", readOnlyRun, readOnly.Path(), 4},
      {"a file for a folder", Playtest(notAFolder / "data", {"--max-seconds", "8"}),
       notAFolder.Path(), 0},
  };
  // For the second case the folder compared is the parent of the path given to the program, so the
  // plain file standing in the way is checked as well.
  for (const auto& [what, launch, folder, level] : cases) {
    SCOPED_TRACE(what);
    const auto before = Files(folder);
    const test::Ended run = test::RunToEnd(launch);
    EXPECT_EQ(ReportedLevel(run), level) << "it played: " << run.err;
    EXPECT_EQ(ReportedErrors(run), 0) << run.err;
    EXPECT_EQ(Files(folder), before) << "byte for byte, and nothing added";
    EXPECT_EQ(run.ErrLines("cannot save in " + launch.arguments[2] + " (").size(), 1u) << run.err;
    std::vector<std::string> told = run.ErrLines("save");
    // Sorting puts equal lines side by side, so adjacent_find reaches the end only when no line
    // about saving was printed twice.
    std::sort(told.begin(), told.end());
    EXPECT_EQ(std::adjacent_find(told.begin(), told.end()), told.end()) << run.err;
  }
}

TEST(Durability, OnAFullDiskEachFileSaysOnceThatItIsNotSavedAndTheOldOnesStayWhole) {
  test::TempDir data;
  SaveLevel(data.Path(), 4);
  // These outlive the engine's block, because the files are compared only after the engine's last
  // attempts to save.
  std::map<std::string, std::string> before;
  std::vector<std::string> warnings;
  int64_t errors = 0;
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  {
    Engine engine(EngineOptions{.dataFolder = data.Path(),
                                .assetsFolder = app::AssetsFolder(),
                                .generatedAssetsFolder = app::GeneratedAssetsFolder(),
                                .echoLog = false});
    engine.Logger().AddListener(&warnings, [&warnings](const LogEntry& entry) {
      if (entry.level == LogLevel::Warning) warnings.push_back(entry.message);
    });
    app::RegisterLibraries(engine, {});
    app::LoadFirstScene(engine, app::kFirstScene);
    Ref<VolcanoProfileManager> progress;
    // Waits at most 600 steps, ten seconds of game time, for the scene to bring in the progress
    // manager.
    for (int frame = 0; frame < 600 && !progress; ++frame) {
      engine.Step(1.0 / 60);
      progress = World::Of(engine).FindObjectOfType<VolcanoProfileManager>();
    }
    ASSERT_TRUE(progress);
    ASSERT_EQ(progress->Level(), 4);
    // What the start writes (the session's records) is written before the disk fills.
    for (int frame = 0; frame < 90; ++frame) engine.Step(1.0 / 60);
    // Taken once the start-up writes have settled, so any later difference comes from a write
    // under the limit.
    before = Files(data.Path());

    // Past a file-size limit a write fails as on a full disk; the game ignores the signal.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops. The hard one stays as it was, since an ordinary user could not
    // raise it again afterwards.
    const rlimit full{8, old.rlim_max};  // bytes: less than any file the game writes
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    // Each round steps 90 frames, 1.5 seconds, so every win leads to its own failed save, and the
    // level climbs from 4 to 8.
    for (int won = 0; won < 4; ++won) {
      progress->IncrementLevel();
      if (Ref<Profile> profile = Profile::Instance()) profile->Save();
      for (int frame = 0; frame < 90; ++frame) engine.Step(1.0 / 60);  // past the save timer
    }
    EXPECT_EQ(progress->Level(), 8) << "play goes on with the progress in memory";
    // Read here because the logger goes with the engine at the end of this block.
    errors = engine.Logger().ErrorCount();
    // From here on warnings are no longer gathered, so the counts below cover the four wins and
    // not the last tries at shutdown.
    engine.Logger().RemoveListeners(&warnings);
    World::Of(engine).SetFocus(false);  // as at quit: a last try
    // The engine's end tries once more, still on the full disk.
    (void)oldHandler;
  }
  // The limit holds for the whole test process, so it is lifted before SavedLevel and later tests
  // need to write.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_EQ(errors, 0);
  int preferences = 0, saveFile = 0;
  for (const std::string& warning : warnings) {
    // rfind from position 0 matches only at the start of the text, and each match adds one. Four
    // rounds of failed saves must still give a single warning for each file.
    preferences += warning.rfind("preferences not saved: cannot write", 0) == 0;
    saveFile += warning.rfind("[Profile] progress not saved: cannot write", 0) == 0;
  }
  EXPECT_EQ(preferences, 1);
  EXPECT_EQ(saveFile, 1);
  EXPECT_EQ(Files(data.Path()), before) << "byte for byte, and no temporary file left";
  EXPECT_EQ(SavedLevel(data.Path()), 4);
}

TEST(Durability, HoldingTheFolderClearsWritesCutShortAndNothingElse) {
  test::TempDir data;
  fs::create_directory(data / "bundles");
  // Both have the full shape of a temporary file: a leading dot, the target's name, then .tmp- and
  // six characters.
  const std::vector<std::string> leftovers = {".preferences.json.tmp-a1B2c3",
                                              "bundles/.city.zip.tmp-Zz9yX8"};
  // Near misses: a dot but no suffix, the suffix without the leading dot, and seven characters
  // after .tmp- instead of six.
  const std::vector<std::string> kept = {"preferences.json", ".hidden", "notes.tmp-abcdef",
                                         ".data.json.tmp-toolong", "bundles/city.zip"};
  for (const auto& name : leftovers) std::ofstream(data / name) << "half";
  for (const auto& name : kept) std::ofstream(data / name) << "whole";
  {
    // Constructing the holder both takes the lock and clears the leftovers; its end gives the lock
    // back.
    const app::DataFolder held(data.Path());
    EXPECT_EQ(held.Problem(), "");
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(data / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(ReadFile(data / name), "whole") << name;
    // The lock shuts out a second holder even within the same process.
    EXPECT_THROW(app::DataFolder{data.Path()}, app::DataFolderBusy);
  }
  EXPECT_NO_THROW(app::DataFolder{data.Path()}) << "the lock goes with its holder";
}

TEST(Durability, ASecondCopyOnTheSameFolderSaysSoAndExits) {
  test::TempDir data;
  test::Child first(Game(data.Path()));
  // Held once the lock cannot be taken from here.
  bool held = false;
  // Polls for up to 500 times 20 ms, ten seconds, while the game starts.
  for (int wait = 0; wait < 500 && !held; ++wait) {
    // Opened without O_CREAT, so the probe never makes the lock file itself; until the game has
    // made it, open fails and the loop waits.
    const int fd = ::open((data / app::DataFolder::kLockFile).c_str(), O_RDONLY | O_CLOEXEC);
    held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    // If the probe got the lock, closing the descriptor gives it back, so that the game can still
    // take it.
    if (fd >= 0) ::close(fd);
    if (!held) std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(held);
  // The first game keeps running through both refusals, so the game and the bot each meet a held
  // lock.
  for (const test::Launch& second : {Game(data.Path()), Playtest(data.Path(), {"--idle"})}) {
    const test::Ended refused = test::RunToEnd(second);
    EXPECT_NE(refused.code, 0);
    EXPECT_EQ(refused.ErrLines("").size(), 1u) << refused.err;
    EXPECT_NE(refused.err.find("another copy of the game is already playing with " +
                               data.Path().string()),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(refused.out.empty());
  }
  // Stop returns only after the first game has been reaped, so the next start cannot race with its
  // exit.
  EXPECT_EQ(first.Stop(SIGTERM).code, 0);
  const test::Ended after = test::RunToEnd(Playtest(data.Path(), {"--idle", "--max-seconds", "1"}));
  EXPECT_GE(ReportedLevel(after), 0) << "the lock went with the first game: " << after.err;
}

}  // namespace
}  // namespace cf
