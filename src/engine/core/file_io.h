#pragma once

#include <cerrno>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

/// A file could not be read, written or moved. The message names the file and the system's
/// reason, e.g. "cannot write /x/data.json: No space left on device".
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The steps of an atomic write, in the order they run.
enum class WriteStep {
  Open,   ///< Creating the temporary file beside the target.
  Write,  ///< Writing the bytes into it.
  Sync,   ///< Flushing it to the device.
  Close,
  Rename,      ///< Moving it over the target.
  SyncFolder,  ///< Flushing the folder, so that the rename itself is durable.
};

/// For tests: makes one step of a write fail as the system would, with `error` as its errno.
/// A failing Write step first writes half of the bytes, as a disk that fills up midway does.
struct FileFaults {
  std::optional<WriteStep> failAt;
  int error = EIO;  ///< An errno value, e.g. ENOSPC.
};

/// Replaces `path` with `bytes` so that, whatever happens (a crash, a full disk, a kill), the file
/// holds either its old bytes or the new ones, whole. The bytes go to a uniquely named temporary
/// file in the same folder, which is synced, closed and renamed over the target; then the folder
/// is synced. A failed step removes the temporary file and throws FileError. The old file is never
/// touched before the rename, so any failure but that of the final folder sync leaves it whole;
/// after that one, the target already holds the new bytes.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const FileFaults* faults = nullptr);

/// The whole content of `path`, or nullopt when there is no such file. Throws FileError on any
/// other failure (no permission, a folder in its place, a read error).
std::optional<std::string> ReadFile(const std::filesystem::path& path);

/// Moves an unreadable file out of the way, to "<name>.unreadable-<n>" beside it with the first
/// free n from 1, never overwriting another file, and returns the new path. Throws FileError.
std::filesystem::path SetAside(const std::filesystem::path& path);

/// Removes the temporary files that writes cut short (by a kill, a power cut) left in `folder`
/// and the folders below it, and returns them. Only call it while no write into the folder runs,
/// such as at start, holding the folder.
std::vector<std::filesystem::path> RemoveLeftoverTemporaries(const std::filesystem::path& folder);

}  // namespace cf
