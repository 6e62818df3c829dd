// cinderfall-city-builder MAP CATALOGUE OUTPUT: expands a street map into a scene file. The
// assets folder is the catalogue's folder's parent (assets/cities/catalogue.json), where every
// template it names must be. A fault in the map or the catalogue is reported as
// "file:line:column: what" and exits with 1.

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "city_builder/city_builder.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw cf::city::CityError(file.string(), 1, 1, "the file cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fmt::print(stderr, "usage: cinderfall-city-builder MAP CATALOGUE OUTPUT\n");
    return 2;
  }
  try {
    const std::string mapFile = argv[1], catalogueFile = argv[2];
    const cf::city::CityMap map = cf::city::ReadCityMap(ReadAll(mapFile), mapFile);
    cf::city::CityCounts counts;
    const std::string scene =
        cf::city::BuildCityScene(map, ReadAll(catalogueFile), catalogueFile, &counts,
                                 std::filesystem::path(catalogueFile).parent_path().parent_path());
    // Written beside the output and renamed, so that a failed build leaves no half a scene.
    const std::filesystem::path output = argv[3];
    std::filesystem::create_directories(output.parent_path());
    const std::filesystem::path partial = output.string() + ".partial";
    {
      std::ofstream out(partial, std::ios::binary);
      out << scene;
      if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, output);
    fmt::print("{}: {} objects ({} targets) and {} road tiles\n", map.name, counts.objects,
               counts.targets, counts.roads);
    return 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
