#pragma once

#include <filesystem>
#include <string>

namespace cf::test {

/// A fresh folder under the system's temporary folder, removed with its contents at the end of
/// the scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path; }
  std::filesystem::path operator/(const std::string& name) const { return path / name; }

 private:
  std::filesystem::path path;
};

}  // namespace cf::test
