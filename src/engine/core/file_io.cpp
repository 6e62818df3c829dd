/*
 * Replaces, reads and sets aside whole files on POSIX calls, so that a failed write leaves the old
 * content or the new, never a mix. A write goes to a temporary file beside the target, is synced,
 * and is then renamed over it. Failures surface as FileError with the system's reason, while a
 * missing file is an ordinary empty result when reading. RemoveLeftoverTemporaries recognises by
 * name what an interrupted write left behind.
 */
#include "engine/core/file_io.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace cf {

namespace {

std::string Reason(int error) { return std::generic_category().message(error); }

[[noreturn]] void Fail(std::string_view doing, const std::filesystem::path& path, int error) {
  throw FileError(fmt::format("{} {}: {}", doing, path.string(), Reason(error)));
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporarySuffix = 6;  ///< The XXXXXX of mkostemp.

/// ".<target name>.tmp-XXXXXX", beside the target.
std::string TemporaryPattern(const std::filesystem::path& target) {
  // For "save.json" this gives ".save.json.tmp-XXXXXX". IsTemporaryName must match any change to
  // this form.
  return fmt::format(".{}{}{}", target.filename().string(), kTemporaryMark,
                     std::string(kTemporarySuffix, 'X'));
}

// The shortest match has 13 characters: the dot, one character of the target's name, the 5 of the
// mark and the 6 of the suffix, whose content is not checked.
bool IsTemporaryName(std::string_view name) {
  const size_t tail = kTemporaryMark.size() + kTemporarySuffix;
  return name.size() > tail + 1 && name.front() == '.' &&
         name.substr(name.size() - tail, kTemporaryMark.size()) == kTemporaryMark;
}

// A bare file name has an empty parent path, which open() would refuse, so it becomes ".".
std::filesystem::path FolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

/// Writes all of `bytes`, across short writes and interruptions. Sets errno on failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

/// One atomic write in progress: owns the temporary file until it has been renamed away.
class AtomicWrite {
 public:
  AtomicWrite(const std::filesystem::path& target, const FileFaults* faults)
      : target(target), faults(faults) {}
  // Also runs when Run throws, so a failed write leaves no open temporary file or stray name
  // behind.
  ~AtomicWrite() {
    if (fd >= 0) ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
  }

  void Run(std::string_view bytes) {
    std::string pattern = (FolderOf(target) / TemporaryPattern(target)).string();
    // mkostemp writes the chosen name into `pattern`. `temporary` is set only after it succeeds,
    // so the destructor never unlinks a name this write did not create.
    if (Faulted(WriteStep::Open) || (fd = ::mkostemp(pattern.data(), O_CLOEXEC)) < 0) Failed();
    temporary = pattern;

    if (Faulted(WriteStep::Write)) {
      // Leaves half the bytes in the temporary file, like a write that broke off. The error is
      // passed explicitly because WriteAll may change errno.
      WriteAll(fd, bytes.substr(0, bytes.size() / 2));
      Failed(faults->error);
    }
    if (!WriteAll(fd, bytes)) Failed();
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on incomplete content.
    if (Faulted(WriteStep::Sync) || ::fsync(fd) != 0) Failed();
    const int closing = fd;
    fd = -1;  // closed even when close reports an error
    if (Faulted(WriteStep::Close) || ::close(closing) != 0) Failed();

    if (Faulted(WriteStep::Rename) || ::rename(temporary.c_str(), target.c_str()) != 0) Failed();
    // The name now belongs to the target, so the destructor has nothing left to unlink.
    temporary.clear();

    SyncFolder();
  }

 private:
  // Sets errno as the real call would, so Failed() reports both alike. Callers test it before
  // `||`, which skips the real call.
  bool Faulted(WriteStep step) const {
    if (!faults || faults->failAt != step) return false;
    errno = faults->error;
    return true;
  }

  [[noreturn]] void Failed(int error = errno) { Fail("cannot write", target, error); }

  // Makes the rename itself last through a crash. An error here is thrown although the target
  // already holds the new content.
  void SyncFolder() {
    const std::filesystem::path folder = FolderOf(target);
    if (Faulted(WriteStep::SyncFolder)) Failed();
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) Failed();
    const int synced = ::fsync(folderFd);
    const int error = errno;
    ::close(folderFd);
    if (synced != 0) Failed(error);
  }

  const std::filesystem::path& target;
  const FileFaults* faults;
  int fd = -1;
  std::string temporary;  ///< Set while the temporary file exists under its own name.
};

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const FileFaults* faults) {
  AtomicWrite(path, faults).Run(bytes);
}

// Only a missing file gives nullopt; an empty file gives an empty string, and other errors throw.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("cannot read", path, errno);
  }
  std::string content;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      Fail("cannot read", path, error);
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return content;
}

// Takes the first free number: with "a.unreadable-1" present, "a" becomes "a.unreadable-2". An
// earlier file set aside is never overwritten, since both ways of moving fail with EEXIST.
std::filesystem::path SetAside(const std::filesystem::path& path) {
  for (int n = 1;; ++n) {
    std::filesystem::path aside = fmt::format("{}.unreadable-{}", path.string(), n);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
      return aside;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) Fail("cannot move aside", path, errno);
    // The file system cannot rename without replacing: a hard link refuses to replace too.
    if (::link(path.c_str(), aside.c_str()) != 0) {
      if (errno == EEXIST) continue;
      Fail("cannot move aside", path, errno);
    }
    if (::unlink(path.c_str()) != 0) {
      // The file has two names at this point; the new one is taken back so that a failure leaves
      // it where it was.
      const int error = errno;
      ::unlink(aside.c_str());
      Fail("cannot move aside", path, error);
    }
    return aside;
  }
}

// A name does not tell a leftover from a write in progress, so call this while nothing writes
// under `folder`. A folder that cannot be opened gives an empty list, and a file that cannot be
// removed is left out of it.
std::vector<std::filesystem::path> RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> removed;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(
           folder, std::filesystem::directory_options::skip_permission_denied, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error) || !IsTemporaryName(it->path().filename().string())) continue;
    if (::unlink(it->path().c_str()) == 0) removed.push_back(it->path());
  }
  return removed;
}

}  // namespace cf
