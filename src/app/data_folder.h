#pragma once

// The player's data folder, held by one game at a time.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace cf::app {

/// Another running game holds the data folder.
class DataFolderBusy : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Holds the player's data folder while it lives: makes the folder, takes the lock of its
/// "instance.lock" file, and clears away the temporary files of writes that a kill cut short.
/// The lock is a flock, so it goes with the process however the process ends.
///
/// A folder that cannot be made or written is no reason not to play: the game runs on with what
/// it holds in memory, and `Problem()` says, once, why nothing will be kept.
class DataFolder {
 public:
  /// Throws DataFolderBusy, naming the folder, when another game holds it.
  explicit DataFolder(std::filesystem::path folder);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& Path() const { return path; }
  /// Why nothing can be saved in the folder, as a sentence for the player; empty when it can.
  const std::string& Problem() const { return problem; }

  static constexpr const char* kLockFile = "instance.lock";

 private:
  void Lock();
  void CheckWritable();

  std::filesystem::path path;
  std::string problem;
  int lockFd = -1;
};

}  // namespace cf::app
