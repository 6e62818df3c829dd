#pragma once

// The catalogue of buildings as one map sees it: what the scene is made of, the road's tiles,
// the cars, and what each letter of the map places (the file's form is told in city_builder.h).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "city_builder/city_map.h"

namespace cf::city {

/// What one letter of the map places.
struct Letter {
  std::string name;
  std::string group;  ///< Child of "Map" that holds them; empty: the scene's root.
  std::vector<std::string> templates;
  bool target = false;
  bool faceRoad = false;
  bool block = false;
  int countFrom = 1, countTo = 1;
  std::optional<float> turn;  ///< Degrees about Y for every copy; none: as `faceRoad` says.
};

/// What a map is built of.
struct Catalogue {
  std::string ground, table, sun, camera;
  std::string input;  ///< The player's input on the city; none when empty.
  char roadLetter = '#';
  float roadSize = 4;
  std::string straight, crossing;
  std::vector<std::string> cars;
  float carShare = 0;
  std::map<char, Letter> letters;
  std::vector<std::string> groups;  ///< In the order the catalogue names them; "Cars" last.
};

/// The catalogue's JSON `text` as `map` sees it: its own choices, with those of the map's biome
/// over them. Throws CityError at the catalogue's place (`file` names it) for anything unknown or
/// wrong in it, or at the map's for a biome the catalogue lacks. With an `assetsFolder`, every
/// template it names must be a file there.
Catalogue ReadCatalogue(std::string_view text, const std::string& file, const CityMap& map,
                        const std::filesystem::path& assetsFolder = {});

}  // namespace cf::city
