/*
 * Writes the archive with libzip to a file in a temporary folder and returns the bytes of that
 * file.
 */
#include "support/zip_archive.h"

#include <zip.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/temp_dir.h"

namespace cf::test {

std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  TempDir folder;
  const std::string path = (folder / "bundle.zip").string();
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("cannot make a zip archive");
  for (const auto& [name, content] : entries) {
    // The final 0 leaves the buffer with the caller: libzip reads it at zip_close, so the entries
    // must live until then.
    zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
    zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  // The file is written here, so it can be read only after this.
  if (zip_close(zip) != 0) throw std::runtime_error("cannot write a zip archive");
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace cf::test
