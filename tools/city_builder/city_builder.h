#pragma once

// Expands a street map with the catalogue of buildings into an ordinary scene file: the ground,
// the sun and the camera, road tiles, and every building, car and prop as a placed template.
//
// The catalogue (assets/cities/catalogue.json):
//
//     {"scene": {"ground": "templates/city/ground", "table": "templates/city/table",
//                "sun": "templates/city/sun", "camera": "templates/city/camera",
//                "input": "templates/city/lava_input"},
//      "road": {"letter": "#", "size": 4, "straight": "templates/roads/road",
//               "crossing": "templates/roads/crossing"},
//      "cars": {"templates": ["templates/cars/hatchback"], "share": 0.3},
//      "letters": {
//        "H": {"name": "House", "group": "Buildings", "face": "road",
//              "templates": ["templates/buildings/house_small", "templates/buildings/cottage"]},
//        "*": {"name": "Town Hall", "group": "Targets", "target": true, "face": "road",
//              "templates": ["templates/buildings/town_hall"]},
//        "P": {"name": "Tree", "group": "Props", "count": [2, 3],
//              "templates": ["templates/props/tree_round", "templates/props/bench"]},
//        "V": {"name": "Volcano", "block": true, "templates": ["templates/volcano"]}},
//      "biomes": {
//        "Coast": {},
//        "Desert": {"scene": {"table": "templates/city/table_desert"},
//                   "cars": {"templates": ["templates/cars/jeep"]},
//                   "letters": {"H": {"templates": ["templates/buildings/adobe_house"]},
//                               "C": {"name": "Cactus", "group": "Props",
//                                     "templates": ["templates/props/cactus"]}}}}}
//
// A map's `biome` picks one of `biomes`: its scene templates and cars replace those it names, and
// each of its letters either replaces the keys it gives of a letter the catalogue has or is a new
// letter of that biome alone. A map names no biome, or one the catalogue has; a catalogue
// without biomes takes any.
//
// The scene's `input` (optional) is placed at the root as "Lava Input". A letter's `group` is
// the child of "Map" that holds its objects (none: at the scene's root); `face: "road"` turns each
// to face a neighbouring road, else turns are a quarter at random; `count` places that many (from,
// to) at spread spots of the cell; `block` makes one object of each connected patch of the letter,
// at its middle; `turn` (degrees) turns every copy alike, as a volcano whose lava must run
// into the town. Cars stand on the right of straight roads, on about `share` of them. "Map" carries
// the city's MapManager, with the map's win percentage and coins and the camera's manager (the
// catalogue's camera is expected to carry one); a `target` letter's copies are marked as its
// targets. Below "Map/CrossRoads", every crossing and every dead end of the road has a trigger
// where cars turn: a crossing's ways out lead to its neighbouring roads, on their right-hand lane;
// a dead end has none, so cars turn round there. The seed of the map picks every choice, so a map
// builds the same bytes every time.

#include <filesystem>
#include <string>
#include <string_view>

#include "city_builder/city_map.h"

namespace cf::city {

/// What a build placed, for the report and the tests.
struct CityCounts {
  int objects = 0;  ///< Buildings, cars and props below "Map" (targets included).
  int targets = 0;
  int roads = 0;
};

/// The scene text of a map; throws CityError naming the catalogue's place for a fault in it
/// (`catalogueFile` names it), or the map's for a letter or a biome the catalogue lacks. With an
/// `assetsFolder`, every template the catalogue names must be a file in it.
std::string BuildCityScene(const CityMap& map, std::string_view catalogueText,
                           const std::string& catalogueFile, CityCounts* counts = nullptr,
                           const std::filesystem::path& assetsFolder = {});

}  // namespace cf::city
