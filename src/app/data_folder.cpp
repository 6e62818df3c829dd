#include "app/data_folder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/core/file_io.h"

namespace cf::app {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) { return std::generic_category().message(error); }

std::string CannotSave(const fs::path& folder, const std::string& why) {
  return fmt::format("cannot save in {} ({}); playing on, but nothing of this game will be kept",
                     folder.string(), why);
}

}  // namespace

DataFolder::DataFolder(fs::path folder) : path(std::move(folder)) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error || !fs::is_directory(path)) {
    problem = CannotSave(path, error ? error.message() : "it is not a folder");
    return;
  }
  Lock();
  // Only while holding the folder: another game's write under way would look the same.
  if (lockFd >= 0) RemoveLeftoverTemporaries(path);
  if (problem.empty()) CheckWritable();
}

DataFolder::~DataFolder() {
  if (lockFd >= 0) ::close(lockFd);  // closing the last descriptor lets the lock go
}

void DataFolder::Lock() {
  const fs::path file = path / kLockFile;
  lockFd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A read-only folder may still hold the lock file of an earlier game: a lock needs no writing.
  if (lockFd < 0) lockFd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (lockFd < 0) {
    // Nothing can be written here, so a second game could not harm the files either.
    problem = CannotSave(path, Reason(errno));
    return;
  }
  if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return;
  const int error = errno;
  ::close(lockFd);
  lockFd = -1;
  if (error == EWOULDBLOCK)
    throw DataFolderBusy(fmt::format(
        "another copy of the game is already playing with {}; close it, or give this one "
        "another --data-dir",
        path.string()));
  // A file system without locks (ENOLCK): the game plays, unguarded against a second copy.
}

void DataFolder::CheckWritable() {
  // Named as a write's temporary file, so that a kill right here leaves nothing for long.
  std::string probe = (path / ".write-check.tmp-XXXXXX").string();
  const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) {
    problem = CannotSave(path, Reason(errno));
    return;
  }
  const bool written = ::write(fd, "ok", 2) == 2 && ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  if (!written) problem = CannotSave(path, Reason(error));
}

}  // namespace cf::app
