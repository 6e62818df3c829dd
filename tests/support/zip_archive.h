#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cf::test {

/// The bytes of a zip archive holding `entries` (path, content), in order; paths are stored as
/// given, so that a test can make hostile ones.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace cf::test
