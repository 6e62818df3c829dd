/*
 * Makes a uniquely named folder and deletes it with its contents, ignoring deletion errors so that
 * the destructor does not throw.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace cf::test {

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "cinderfall-test-XXXXXX").string();
  // Fills in the X's in place, so the path is taken afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace cf::test
