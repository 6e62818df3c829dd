/*
 * Checks that a text map and a JSON catalogue turn into a scene, and that mistakes in either are
 * reported with their place. ReadCityMap parses the map under a given file name, and
 * BuildCityScene joins it with the catalogue text and returns the scene as JSON text. The tests of
 * the result parse that text again and reach into it by index, relying on the order of root
 * objects that the first test pins down. Small inline maps cover the rules; the last test reads a
 * full city and its catalogue from disk.
 */
#include "city_builder/city_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/json.h"

namespace cf::city {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// text, not an error, so a wrong folder only shows in what is built from it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

std::string Cities() {
  const char* folder = std::getenv("CF_CITIES");
  // The fallback is relative, so it depends on the directory the test is run from.
  return folder ? folder : "assets/cities";
}

// The layout of this text matters: the fault cases below expect exact lines and columns in it,
// such as 5:53 for the value of "share". Adding a line or a space ahead of such a place moves it.
const char* kCatalogue = R"({
  "scene": {"ground": "templates/g", "table": "templates/t", "sun": "templates/s",
            "camera": "templates/c", "input": "templates/i"},
  "road": {"letter": "#", "size": 4, "straight": "templates/road", "crossing": "templates/cross"},
  "cars": {"templates": ["templates/car"], "share": 1},
  "letters": {
    "H": {"name": "House", "group": "Buildings", "face": "road", "templates": ["templates/house"]},
    "*": {"name": "Hall", "group": "Targets", "target": true, "templates": ["templates/hall"]},
    "P": {"name": "Tree", "group": "Props", "count": [2, 2], "templates": ["templates/tree"]},
    "V": {"name": "Volcano", "block": true, "templates": ["templates/volcano"]}
  }
})";

TEST(CityBuilder, ASmallMapPlacesItsCellsRoadsAndCars) {
  const CityMap map = ReadCityMap(
      "name: Tiny\nbiome: Temperate\ncell: 4\nseed: 3\nwin: 90\ncoins: 500\n---\n"
      "H#VV\n"
      "##VV\n"
      "*#P.\n",
      "tiny.city");
  CityCounts counts;
  // The tree is held in a named pointer because the references taken below point into it.
  const JSONPtr scene = JSONNode::Parse(BuildCityScene(map, kCatalogue, "cat.json", &counts));
  const JSONNode& objects = (*scene)["objects"];
  std::vector<std::string> roots;
  for (size_t i = 0; i < objects.Count(); ++i) roots.push_back(objects[i]["name"].Value());
  // The five scene pieces come first, then roads, volcano and map. The indices 4 to 7 used from
  // here on depend on this order.
  EXPECT_EQ(roots, (std::vector<std::string>{"Table", "Ground", "Sun", "Camera", "Lava Input",
                                             "Roads", "Volcano 1", "Map"}));
  EXPECT_EQ(objects[4]["template"].Value(), "templates/i");
  // One volcano for the 2 x 2 patch, at its middle: columns 2-3, rows 0-1 of a 4 x 3 grid.
  const JSONNode& volcano = objects[6];
  EXPECT_EQ(volcano["template"].Value(), "templates/volcano");
  // The grid is centred on the origin, with 4 units to a cell and later rows toward -Z. The middle
  // column is 2.5, so x = (2.5 - 1.5) * 4 = 4; the middle row is 0.5, so z = (1 - 0.5) * 4 = 2.
  EXPECT_EQ(volcano["position"][0].AsFloat(), 4);
  EXPECT_EQ(volcano["position"][2].AsFloat(), 2);
  // The road: a crossing where it turns, straight tiles along Z (no turn) or X (a quarter).
  const JSONNode& roads = objects[5]["children"];
  // Tiles are listed row by row. As (column, row) they are (1,0), then (0,1) and (1,1), then
  // (1,2).
  ASSERT_EQ(roads.Count(), 4u);
  EXPECT_EQ(roads[0]["template"].Value(), "templates/road");
  EXPECT_EQ(roads[1]["template"].Value(), "templates/road");  // (0,1): along X
  EXPECT_EQ(roads[1]["rotation"][1].AsFloat(), 90);
  EXPECT_EQ(roads[2]["template"].Value(), "templates/cross");  // (1,1)
  EXPECT_FALSE(roads[3].HasKey("rotation"));                   // (1,2): along Z
  // The house faces its road at +X (a turn of 270 brings its -Z front there), or the one at -Z.
  const JSONNode& map0 = objects[7]["children"];
  const JSONNode& house = map0[0]["children"][0];
  EXPECT_EQ(house["name"].Value(), "House 1");
  const float turn = house["rotation"][1].AsFloat();
  EXPECT_TRUE(turn == 270 || turn == 0) << turn;
  EXPECT_EQ(map0[1]["name"].Value(), "Targets");
  // The catalogue's count for P is [2, 2], so the number of trees does not depend on the seed.
  EXPECT_EQ(map0[2]["children"].Count(), 2u) << "two trees in the park cell";
  EXPECT_EQ(map0[3]["name"].Value(), "Cars");
  EXPECT_EQ(map0[3]["children"].Count(), 3u) << "every straight road has a car";
  // One house, one hall, two trees and three cars. The volcano, the road tiles and the CrossRoads
  // entries are not counted.
  EXPECT_EQ(counts.objects, 1 + 1 + 2 + 3);
  EXPECT_EQ(counts.targets, 1);

  // The map counts the city's progress with the map's figures; the hall is its target.
  const JSONNode& manager = objects[7]["components"][0];
  EXPECT_EQ(manager["type"].Value(), "Game.MapManager");
  EXPECT_EQ(manager["winPercentage"].AsFloat(), 90);
  EXPECT_EQ(manager["fullProgressCoinsEarned"].AsInt(), 500);
  EXPECT_TRUE(
      map0[1]["children"][0]["overrides"]["."]["components"]["Game.Destructible"]["IsTarget"]
          .AsBool());
  // Cars turn at the crossing (1,1), toward the roads north, south and west of it, on their
  // right-hand lanes; at the three dead ends around it they turn round.
  ASSERT_EQ(map0[4]["name"].Value(), "CrossRoads");
  const JSONNode& crossRoads = map0[4]["children"];
  ASSERT_EQ(crossRoads.Count(), 4u);
  // The order of the four entries is not relied on. The crossing is the one entry with children,
  // the three dead ends having none, and the check inside the loop fails if a second one turns up.
  const JSONNode* crossing = nullptr;
  for (size_t i = 0; i < crossRoads.Count(); ++i)
    if (crossRoads[i].HasKey("children")) {
      EXPECT_EQ(crossing, nullptr);
      crossing = &crossRoads[i];
    }
  ASSERT_NE(crossing, nullptr);
  EXPECT_EQ((*crossing)["position"][0].AsFloat(), -2);  // column 1 of 4
  EXPECT_EQ((*crossing)["components"][1]["type"].Value(), "Props.CrossRoad");
  const JSONNode& ways = (*crossing)["children"];
  // Ways are named by their heading in degrees. East of (1,1) lies the volcano's patch, so there
  // is no Way 90.
  ASSERT_EQ(ways.Count(), 3u);
  EXPECT_EQ(ways[0]["name"].Value(), "Way 0");  // north: 2 ahead, 0.88 to the right
  EXPECT_EQ(ways[0]["position"][0].AsFloat(), 0.88f);
  EXPECT_EQ(ways[0]["position"][2].AsFloat(), 2);
  EXPECT_EQ(ways[1]["name"].Value(), "Way 180");
  EXPECT_EQ(ways[2]["name"].Value(), "Way 270");
  EXPECT_EQ(ways[2]["rotation"][1].AsFloat(), 270);
}

constexpr const char* kHutName = "\"name\": \"Hut\", ";

/// kCatalogue with a biome that has its own table and houses, and a letter of its own.
std::string WithSnow() {
  std::string catalogue = kCatalogue;
  // The last brace closes the whole catalogue, so the new member lands at the top level. It starts
  // with a comma because "letters" comes right before it.
  catalogue.insert(catalogue.rfind('}'), R"(,
  "biomes": {"Snow": {"scene": {"table": "templates/snow_table"},
                      "letters": {"H": {"templates": ["templates/chalet"]},
                                  "I": {"name": "Hut", "group": "Buildings",
                                        "templates": ["templates/hut"]},
                                  "V": {"turn": 90}}}})");
  return catalogue;
}

TEST(CityBuilder, ABiomeReplacesWhatItNamesAndAddsItsOwnLetters) {
  // The grid and catalogue stay the same for both calls, so any difference comes from the header's
  // biome.
  const auto build = [](const std::string& header) {
    return JSONNode::Parse(BuildCityScene(ReadCityMap(header + "---\nH#I\nVV.\n", "tiny.city"),
                                          WithSnow(), "cat.json"));
  };
  const JSONPtr snow = build("name: Tiny\nbiome: Snow\n");
  const JSONNode& objects = (*snow)["objects"];
  EXPECT_EQ(objects[0]["template"].Value(), "templates/snow_table");
  EXPECT_EQ(objects[1]["template"].Value(), "templates/g") << "the ground it leaves alone";
  // The biome's entry for V holds only a turn, yet the template is still there: entries are merged
  // field by field, not replaced whole.
  EXPECT_EQ(objects[6]["template"].Value(), "templates/volcano");
  EXPECT_EQ(objects[6]["rotation"][1].AsFloat(), 90) << "every volcano of the biome turns alike";
  const JSONNode& buildings = objects[7]["children"][0]["children"];
  ASSERT_EQ(buildings.Count(), 2u);
  EXPECT_EQ(buildings[0]["name"].Value(), "House 1") << "the house keeps its name and face";
  EXPECT_EQ(buildings[0]["template"].Value(), "templates/chalet");
  // The only road beside this house is at +X, so a single turn is right, where the house of the
  // first test has two roads to choose from.
  EXPECT_EQ(buildings[0]["rotation"][1].AsFloat(), 270);
  EXPECT_EQ(buildings[1]["template"].Value(), "templates/hut");

  // Without a biome the catalogue's own choices stand, and the biome's letters are unknown.
  try {
    build("name: Tiny\n");
    ADD_FAILURE() << "no error for a letter of another biome";
  } catch (const CityError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("tiny.city:3:3: the catalogue has no letter 'I'", 0),
              0u)
        << error.what();
  }
}

TEST(CityBuilder, FaultsInAMapOrCatalogueNameFileLineAndColumn) {
  const std::string header = "name: Tiny\n---\n";
  // Lines and columns count from 1, and a tab is one column. An unknown key in the map is reported
  // where the key starts (2:1), but one in the catalogue where its value starts: "sky" begins at
  // column 3 and the fault is at 2:10. Text that ends too soon is reported just past its end.
  const struct {
    std::string map;
    std::string catalogue;
    const char* where;
  } cases[] = {
      {"name: Tiny\ncolour: red\n---\nH\n", kCatalogue, "tiny.city:2:1: unknown key 'colour'"},
      {"name: Tiny\ncell: wide\n---\nH\n", kCatalogue, "tiny.city:2:7: the cell"},
      {"name: Tiny\nname: Again\n---\nH\n", kCatalogue, "tiny.city:2:1: 'name' is given twice"},
      {"biome: Temperate\n---\nH\n", kCatalogue, "tiny.city:1:1: the map has no 'name"},
      {"name: Tiny\n", kCatalogue, "tiny.city:2:1: the map has no grid"},
      {header + "H#\n#\tH\n", kCatalogue, "tiny.city:4:2: a tab"},
      {header + "H#\n#HQ\n", kCatalogue, "tiny.city:4:3: the catalogue has no letter 'Q'"},
      {header + "H\n", "{\"scene\": 3}", "cat.json:1:11: 'scene' must be an object"},
      {header + "H\n",
       std::string(kCatalogue)
           .replace(std::string(kCatalogue).find("\"share\": 1"), 10, "\"share\": 2"),
       "cat.json:5:53: 'share' must be a number from 0 to 1"},
      {header + "H\n", "{\"scene\": {\n  \"sky\": 1}}", "cat.json:2:10: unknown key 'sky'"},
      {header + "H\n", "{\"scene\": ", "cat.json:1:11:"},
      {"name: Tiny\nbiome: Moon\n---\nH\n", WithSnow(),
       "tiny.city:2:8: the catalogue has no biome 'Moon'; it has Snow"},
      {header + "H\n",
       std::string(WithSnow()).replace(WithSnow().find(kHutName), std::string(kHutName).size(), ""),
       "cat.json:15:40: 'name' must be a text"},
  };
  for (const auto& [mapText, catalogue, where] : cases) {
    SCOPED_TRACE(mapText + catalogue);
    try {
      // Both calls sit in one try because either may throw. An unknown letter is only found once
      // the catalogue is read, yet the error names the map's file and the letter's place in it.
      BuildCityScene(ReadCityMap(mapText, "tiny.city"), catalogue, "cat.json");
      ADD_FAILURE() << "no error";
    } catch (const CityError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(where, 0), 0u) << error.what();
    }
  }
}

TEST(CityBuilder, TheFirstCityBuildsTheSameBytesEveryTimeWithItsObjectsAndTargets) {
  const std::string file = Cities() + "/first_city.city";
  const std::string catalogue = ReadFile(Cities() + "/catalogue.json");
  const CityMap map = ReadCityMap(ReadFile(file), file);
  const std::string assets = Cities() + "/..";
  const std::string once = BuildCityScene(map, catalogue, "catalogue.json", nullptr, assets);
  // Reads the map afresh and leaves out the assets folder. The bytes must still agree, so passing
  // that folder may add a check on templates but must not change the scene.
  EXPECT_EQ(BuildCityScene(ReadCityMap(ReadFile(file), file), catalogue, "catalogue.json"), once);

  // The quotes are part of the search, so a longer template name that starts the same way is not
  // cut in half.
  const std::string missing = "\"templates/buildings/shop\"";
  try {
    BuildCityScene(map,
                   std::string(catalogue).replace(catalogue.find(missing), missing.size(),
                                                  "\"templates/buildings/mall\""),
                   "catalogue.json", nullptr, assets);
    ADD_FAILURE() << "no error for a template that is not there";
  } catch (const CityError& error) {
    EXPECT_NE(std::string(error.what()).find("no template 'templates/buildings/mall'"),
              std::string::npos);
    // The error must carry a place further on than the first line, not just a message.
    EXPECT_GT(error.line, 1);
  }

  // Changes a copy, so one step of the seed is the only difference from the map that gave the
  // first scene.
  CityMap reseeded = map;
  reseeded.seed += 1;
  EXPECT_NE(BuildCityScene(reseeded, catalogue, "catalogue.json"), once) << "the seed matters";

  // Counted from the scene itself: every object below the map, and the targets' group.
  const JSONPtr scene = JSONNode::Parse(once);
  const JSONNode* mapObject = nullptr;
  for (size_t i = 0; i < (*scene)["objects"].Count(); ++i)
    if ((*scene)["objects"][i]["name"].Value() == "Map") mapObject = &(*scene)["objects"][i];
  ASSERT_TRUE(mapObject);
  size_t placed = 0, targets = 0;
  for (size_t i = 0; i < (*mapObject)["children"].Count(); ++i) {
    const JSONNode& group = (*mapObject)["children"][i];
    // Adds up the entries of each group under the map, CrossRoads included, so this is not the
    // same figure as CityCounts gives. Roads and volcanoes are root objects and stay out of it.
    placed += group["children"].Count();
    if (group["name"].Value() == "Targets") targets = group["children"].Count();
  }
  EXPECT_GE(placed, 300u);
  EXPECT_LE(placed, 420u);
  EXPECT_GE(targets, 3u);
}

}  // namespace
}  // namespace cf::city
