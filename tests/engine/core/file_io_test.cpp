/*
 * Checks that a file is replaced as a whole or not at all, by injecting a failure at each step, by
 * hitting a real size limit and by killing a writer process. After each attempt a test reads the
 * target and lists its folder, since a temporary file left behind matters as much as wrong
 * content. Reading and setting aside unreadable files are checked along the way. The process tests
 * fork, and the child leaves through _exit.
 */
#include "engine/core/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace cf {
namespace {

using test::TempDir;

// Sorted because a directory iterator gives no particular order.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Turns the outcome into text so that success and failure can be compared in one expression. Only
// FileError is caught; another exception goes on and fails the test.
template <class F>
std::string FileErrorOf(F&& action) {
  try {
    action();
  } catch (const FileError& error) {
    return error.what();
  }
  return "no error";
}

TEST(WriteFileAtomically, ReplacesTheFileAndReadFileReadsItBack) {
  TempDir dir;
  const auto file = dir / "data.json";
  // A missing file reads as no value, which differs from the empty string that an empty file gives
  // below.
  EXPECT_EQ(ReadFile(file), std::nullopt);
  WriteFileAtomically(file, "first");
  WriteFileAtomically(file, std::string(100'000, 'x'));
  EXPECT_EQ(ReadFile(file), std::string(100'000, 'x'));
  // Going from 100,000 bytes to none shows that no tail of the longer content survives.
  WriteFileAtomically(file, "");
  EXPECT_EQ(ReadFile(file), "");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"data.json"});
}

TEST(WriteFileAtomically, AFailedStepKeepsTheOldFileWholeAndLeavesNoTemporaryFile) {
  const struct {
    WriteStep step;
    const char* left;  // what the target holds afterwards
  } cases[] = {
      {WriteStep::Open, "old"},
      {WriteStep::Write, "old"},
      {WriteStep::Sync, "old"},
      {WriteStep::Close, "old"},
      {WriteStep::Rename, "old"},
      {WriteStep::SyncFolder, "new and longer"},  // the rename had already happened
  };
  for (auto [step, left] : cases) {
    SCOPED_TRACE(static_cast<int>(step));
    // A new folder for each step, so a leftover from one case cannot hide in the next.
    TempDir dir;
    const auto file = dir / "data.json";
    WriteFileAtomically(file, "old");
    // The named step reports ENOSPC without touching a full disk, and the error's system text
    // becomes the end of the message.
    const FileFaults faults{.failAt = step, .error = ENOSPC};
    EXPECT_EQ(FileErrorOf([&] { WriteFileAtomically(file, "new and longer", &faults); }),
              "cannot write " + file.string() + ": No space left on device");
    // Up to the rename the target is untouched. A failure to sync the folder is still reported,
    // but by then the new content is in place.
    EXPECT_EQ(ReadFile(file), left);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"data.json"});
  }
}

TEST(WriteFileAtomically, IntoAMissingFolderFailsNamingTheFile) {
  TempDir dir;
  const auto file = dir / "missing" / "data.json";
  EXPECT_EQ(FileErrorOf([&] { WriteFileAtomically(file, "bytes"); }),
            "cannot write " + file.string() + ": No such file or directory");
}

// A real short write: the file size limit makes write() fail with EFBIG partway through. Done in
// a child process, so that the limit and the ignored signal stay there.
TEST(WriteFileAtomically, AWriteCutShortBySizeLimitKeepsTheOldFile) {
  TempDir dir;
  const auto file = dir / "data.json";
  WriteFileAtomically(file, "old");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action of this signal would end the child at the limit; ignoring it lets write()
    // return an error instead.
    signal(SIGXFSZ, SIG_IGN);
    // 64 KiB against a write of 256 KiB, so the failure comes after part of the data has been
    // accepted.
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      WriteFileAtomically(file, std::string(256 * 1024, 'x'));
      // _exit skips destructors, so the child does not remove the temporary folder the parent
      // still needs, nor run the rest of the tests.
      _exit(2);
    } catch (const FileError& error) {
      _exit(error.what() == "cannot write " + file.string() + ": File too large" ? 0 : 1);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong message, 2: the write did not fail";
  EXPECT_EQ(ReadFile(file), "old");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"data.json"});
}

// A writer killed at any moment leaves the file holding one whole version. A kill in the middle of
// a write leaves its temporary file behind; the test counts those, to show it hit that window.
TEST(WriteFileAtomically, AWriterKilledAtAnyMomentLeavesOneWholeVersion) {
  TempDir dir;
  const auto file = dir / "data.json";
  // Two letters and two lengths, so a mix of both versions or a shortened one equals neither.
  const std::string a(200 * 1024, 'A');
  const std::string b(300 * 1024, 'B');
  WriteFileAtomically(file, a);
  // The fixed seed repeats the drawn numbers, though the moment of the kill still varies with
  // scheduling.
  std::mt19937 random(20240611);
  int killedMidWrite = 0;
  for (int round = 0; round < 12; ++round) {
    int written[2];
    ASSERT_EQ(pipe(written), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(written[0]);
      try {
        for (bool useB = true;; useB = !useB) {
          WriteFileAtomically(file, useB ? b : a);
          // One byte for each finished write lets the parent count them through the pipe.
          if (write(written[1], "w", 1) != 1) _exit(1);
        }
      } catch (...) {
        _exit(1);
      }
    }
    // With the parent's copy of the writing end closed, a child that dies early gives an end of
    // file, and the read below returns 0 instead of blocking.
    close(written[1]);
    // Let it finish a few writes, then kill it a random while into the next one.
    const int writes = std::uniform_int_distribution(1, 3)(random);
    char mark;
    for (int i = 0; i < writes; ++i) ASSERT_EQ(read(written[0], &mark, 1), 1);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(std::uniform_int_distribution(0, 3000)(random));
    // Spins instead of sleeping, because a sleep can overshoot by more than the short waits drawn
    // here.
    while (std::chrono::steady_clock::now() < until) {
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(written[0]);
    // A writer that failed leaves through _exit(1) and is not counted as signalled, so it cannot
    // pass for one that was killed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

    const std::optional<std::string> content = ReadFile(file);
    ASSERT_TRUE(content);
    EXPECT_TRUE(*content == a || *content == b)
        << "round " << round << ": " << content->size() << " bytes";
    // Anything besides the target is the temporary file of an interrupted write. It is removed so
    // that the next round does not count it again.
    for (const std::string& name : Names(dir.Path()))
      if (name != "data.json") {
        ++killedMidWrite;
        std::filesystem::remove(dir / name);
      }
  }
  EXPECT_GT(killedMidWrite, 0);
}

TEST(ReadFile, FailsOnAFolderNamingIt) {
  TempDir dir;
  EXPECT_EQ(FileErrorOf([&] { ReadFile(dir.Path()); }),
            "cannot read " + dir.Path().string() + ": Is a directory");
}

TEST(SetAside, MovesToTheFirstFreeNumberWithoutOverwriting) {
  TempDir dir;
  const auto file = dir / "preferences.json";
  WriteFileAtomically(file, "first");
  EXPECT_EQ(SetAside(file), dir / "preferences.json.unreadable-1");
  // With 1 and 2 taken, the next file goes to 3, and the one already at 2 keeps its content.
  WriteFileAtomically(dir / "preferences.json.unreadable-2", "kept");
  WriteFileAtomically(file, "second");
  EXPECT_EQ(SetAside(file), dir / "preferences.json.unreadable-3");
  EXPECT_EQ(ReadFile(file), std::nullopt);
  EXPECT_EQ(ReadFile(dir / "preferences.json.unreadable-1"), "first");
  EXPECT_EQ(ReadFile(dir / "preferences.json.unreadable-2"), "kept");
  EXPECT_EQ(ReadFile(dir / "preferences.json.unreadable-3"), "second");
  // The file has been moved away by now, so there is nothing left to set aside.
  EXPECT_THROW(SetAside(file), FileError);
}

}  // namespace
}  // namespace cf
