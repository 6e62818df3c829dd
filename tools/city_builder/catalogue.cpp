/*
 * Turns the catalogue's JSON text into the Catalogue for one map, checking every value as it goes.
 * Read parses the text, fills in the scene, road, cars and letters, then runs the same section
 * readers again on copies for the biomes and keeps the copy whose name the map gives. Small typed
 * readers sit below them, each taking a node, its owner and its key, so that an error can point at
 * the owner when the node is absent. The first fault throws CityError, so a caller never gets a
 * half-filled catalogue.
 */
#include "city_builder/catalogue.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "engine/core/json.h"

namespace cf::city {

namespace {

/// Reads the catalogue's JSON, failing at the place of anything unknown or wrong.
class CatalogueReader {
 public:
  CatalogueReader(std::string fileName, std::filesystem::path assetsFolder)
      : file(std::move(fileName)), assets(std::move(assetsFolder)) {}

  /// The catalogue as `map` sees it: its own choices, with those of the map's biome over them.
  Catalogue Read(std::string_view text, const CityMap& map) {
    // Declared outside the try because the node references taken below point into this tree.
    JSONPtr root;
    try {
      root = JSONNode::Parse(text);
    } catch (const JSONParseError& error) {
      throw CityError(file, error.where.line, error.where.column, error.what());
    }
    Catalogue catalogue;
    Keys(*root, {"scene", "road", "cars", "letters", "biomes"});
    ReadScene(Object((*root)["scene"], *root, "scene"), catalogue, true);

    const JSONNode& road = Object((*root)["road"], *root, "road");
    Keys(road, {"letter", "size", "straight", "crossing"});
    // Read before any letters: ReadLetters refuses the road's letter by comparing with this field.
    catalogue.roadLetter = Character(road["letter"], road);
    catalogue.roadSize = Number(road["size"], road, "size", 0.1, 100);
    catalogue.straight = TemplatePath(road["straight"], road, "straight");
    catalogue.crossing = TemplatePath(road["crossing"], road, "crossing");

    ReadCars(Object((*root)["cars"], *root, "cars"), catalogue, true);
    ReadLetters(Object((*root)["letters"], *root, "letters"), catalogue);

    // Every biome is read, so that a fault in one shows whichever map is built.
    // A catalogue without biomes serves every map alike.
    const JSONNode& biomes = (*root)["biomes"];
    // An empty biome name in the map keeps the catalogue's own choices, though the biomes are
    // still checked below.
    bool found = map.biome.empty() || biomes.IsAbsent();
    if (!biomes.IsAbsent()) {
      Object(biomes, *root, "biomes");
      for (const std::string& name : biomes.Keys()) {
        const JSONNode& biome = Object(biomes[name], biomes, "biome");
        // "road" is not among a biome's keys, so its letter and size are the same for every map.
        Keys(biome, {"scene", "cars", "letters"});
        // Changes go to a copy, so a biome the map did not name is checked and then dropped.
        Catalogue own = catalogue;
        if (!biome["scene"].IsAbsent())
          ReadScene(Object(biome["scene"], biome, "scene"), own, false);
        if (!biome["cars"].IsAbsent()) ReadCars(Object(biome["cars"], biome, "cars"), own, false);
        if (!biome["letters"].IsAbsent())
          ReadLetters(Object(biome["letters"], biome, "letters"), own);
        if (name == map.biome) {
          catalogue = std::move(own);
          found = true;
        }
      }
    }
    if (!found) {
      std::string known;
      for (const std::string& name : biomes.Keys()) known += (known.empty() ? "" : ", ") + name;
      // The fault lies in the map's choice, so the error carries the map's file and place, not the
      // catalogue's.
      throw CityError(map.file, map.biomeLine, map.biomeColumn,
                      fmt::format("the catalogue has no biome '{}'; it has {}", map.biome, known));
    }
    // Added after the biomes, since a biome's letters may append groups of their own and "Cars"
    // has to stay last.
    catalogue.groups.push_back("Cars");
    return catalogue;
  }

 private:
  /// The scene's templates; a biome's (`whole` false) replaces those it names.
  void ReadScene(const JSONNode& scene, Catalogue& catalogue, bool whole) const {
    Keys(scene, {"ground", "table", "sun", "camera", "input"});
    const std::pair<const char*, std::string*> keys[] = {{"ground", &catalogue.ground},
                                                         {"table", &catalogue.table},
                                                         {"sun", &catalogue.sun},
                                                         {"camera", &catalogue.camera}};
    // With `whole` true an absent key still goes to TemplatePath, which fails at the scene object;
    // this is what makes the four keys required.
    for (const auto& [key, path] : keys)
      if (whole || !scene[key].IsAbsent()) *path = TemplatePath(scene[key], scene, key);
    if (!scene["input"].IsAbsent()) catalogue.input = TemplatePath(scene["input"], scene, "input");
  }

  // Given templates replace the whole list rather than adding to it. A biome with only "templates"
  // keeps the share it had, so 0.3 stays 0.3.
  void ReadCars(const JSONNode& cars, Catalogue& catalogue, bool whole) const {
    Keys(cars, {"templates", "share"});
    if (whole || !cars["templates"].IsAbsent())
      catalogue.cars = Texts(cars["templates"], cars, "templates");
    if (whole || !cars["share"].IsAbsent())
      catalogue.carShare = Number(cars["share"], cars, "share", 0, 1);
  }

  /// A letter the catalogue already has takes only the keys given over what it had.
  void ReadLetters(const JSONNode& letters, Catalogue& catalogue) {
    for (const std::string& key : letters.Keys()) {
      const JSONNode& entry = letters[key];
      // The size is in bytes, so a character that UTF-8 writes in several bytes is refused too.
      if (key.size() != 1 || key[0] == ' ' || key[0] == '.' || key[0] == catalogue.roadLetter)
        Fail(entry, fmt::format("'{}' is no letter of its own: one character, not ' ', '.' or "
                                "the road's",
                                key));
      const auto had = catalogue.letters.find(key[0]);
      // The result is a new Letter built from a copy of the old one, so `had` is only read until
      // the assignment replaces its value.
      catalogue.letters[key[0]] = ReadLetter(
          entry, catalogue.groups, had == catalogue.letters.end() ? nullptr : &had->second);
    }
  }

  // Without a `base` the letter is new, and "name" and "templates" are required; all other keys
  // fall back to Letter's defaults. `groups` gains any group not seen before.
  Letter ReadLetter(const JSONNode& entry, std::vector<std::string>& groups, const Letter* base) {
    Object(entry, entry, "letter");
    Keys(entry, {"name", "group", "templates", "target", "face", "block", "count", "turn"});
    Letter letter = base ? *base : Letter{};
    if (!base || entry.HasKey("name")) letter.name = Text(entry["name"], entry, "name");
    if (!base || entry.HasKey("templates"))
      letter.templates = Texts(entry["templates"], entry, "templates");
    if (entry.HasKey("group")) {
      letter.group = Text(entry["group"], entry, "group");
      // A linear search rather than a set, because the order of first naming is kept.
      if (std::find(groups.begin(), groups.end(), letter.group) == groups.end())
        groups.push_back(letter.group);
    }
    // The HasKey test matters: Flag gives false for a missing key, which would clear a true taken
    // from `base`.
    if (entry.HasKey("target")) letter.target = Flag(entry, "target");
    if (entry.HasKey("block")) letter.block = Flag(entry, "block");
    if (entry.HasKey("face")) {
      if (Text(entry["face"], entry, "face") != "road")
        Fail(entry["face"], "\"face\" takes \"road\" or is left out");
      // Only ever set to true, so a biome can turn facing the road on but not off.
      letter.faceRoad = true;
    }
    if (entry.HasKey("turn")) letter.turn = Number(entry["turn"], entry, "turn", -360, 360);
    if (entry.HasKey("count")) {
      const JSONNode& count = entry["count"];
      if (!count.IsArray() || count.Count() != 2 || !count[0].IsNumber() || !count[1].IsNumber())
        Fail(count, "\"count\" is [from, to], whole numbers");
      letter.countFrom = count[0].AsInt();
      letter.countTo = count[1].AsInt();
      // [2, 3] gives 2 to 3 objects and [2, 2] always 2, while [0, 2], [3, 2] and [1, 5] fail.
      if (letter.countFrom < 1 || letter.countTo < letter.countFrom || letter.countTo > 4)
        Fail(count, "a cell holds from 1 to 4 objects, and 'from' is not above 'to'");
    }
    return letter;
  }

  // Callers rely on this never returning: they use the node right after the check without an else.
  [[noreturn]] void Fail(const JSONNode& at, const std::string& message) const {
    throw CityError(file, at.Position().line, at.Position().column, message);
  }
  // Run before an object's values are read, so a misspelt key is reported as unknown rather than
  // as a missing one. The error points at the key's value.
  void Keys(const JSONNode& object, std::initializer_list<std::string_view> known) const {
    for (const std::string& key : object.Keys())
      if (std::find(known.begin(), known.end(), key) == known.end())
        Fail(object[key], fmt::format("unknown key '{}'", key));
  }
  // Returns the node it was given, so a check can be passed straight on as an argument.
  const JSONNode& Object(const JSONNode& node, const JSONNode& owner, const char* key) const {
    if (!node.IsObject())
      Fail(node.IsAbsent() ? owner : node, fmt::format("'{}' must be an object", key));
    return node;
  }
  // An empty text fails like a missing one, so "group" cannot be given as "" to move a letter back
  // to the scene's root.
  std::string Text(const JSONNode& node, const JSONNode& owner, const char* key) const {
    if (!node.IsString() || node.Value().empty())
      Fail(node.IsAbsent() ? owner : node, fmt::format("'{}' must be a text", key));
    return node.Value();
  }
  // An empty list fails, so letters and cars read here have at least one template.
  std::vector<std::string> Texts(const JSONNode& node, const JSONNode& owner,
                                 const char* key) const {
    if (!node.IsArray() || node.Count() == 0)
      Fail(node.IsAbsent() ? owner : node, fmt::format("'{}' must list template paths", key));
    std::vector<std::string> texts;
    for (size_t i = 0; i < node.Count(); ++i) texts.push_back(TemplatePath(node[i], node, key));
    return texts;
  }
  /// A template's asset path; with an assets folder, one that names a file there.
  std::string TemplatePath(const JSONNode& node, const JSONNode& owner, const char* key) const {
    std::string path = Text(node, owner, key);
    std::error_code error;
    // The path is written without its extension: "a/b" is looked up as a/b.json under the folder.
    // Passing `error` makes a failed lookup count as no file instead of throwing a filesystem
    // error without the catalogue's place.
    if (!assets.empty() && !std::filesystem::is_regular_file(assets / (path + ".json"), error))
      Fail(node, fmt::format("no template '{}' in {}", path, assets.generic_string()));
    return path;
  }
  // Both bounds are allowed values: a share of 0 or 1 passes.
  float Number(const JSONNode& node, const JSONNode& owner, const char* key, double from,
               double to) const {
    if (!node.IsNumber() || node.AsDouble() < from || node.AsDouble() > to)
      Fail(node.IsAbsent() ? owner : node,
           fmt::format("'{}' must be a number from {} to {}", key, from, to));
    return node.AsFloat();
  }
  char Character(const JSONNode& node, const JSONNode& owner) const {
    if (!node.IsString() || node.Value().size() != 1)
      Fail(node.IsAbsent() ? owner : node, "'letter' must be one character");
    return node.Value()[0];
  }
  bool Flag(const JSONNode& entry, const char* key) const {
    if (!entry.HasKey(key)) return false;
    if (!entry[key].IsBoolean()) Fail(entry[key], fmt::format("'{}' is true or false", key));
    return entry[key].AsBool();
  }

  // Only names the catalogue in errors; the text itself is handed to Read.
  std::string file;
  std::filesystem::path assets;  ///< Empty: template paths go unchecked.
};

}  // namespace

Catalogue ReadCatalogue(std::string_view text, const std::string& file, const CityMap& map,
                        const std::filesystem::path& assetsFolder) {
  return CatalogueReader(file, assetsFolder).Read(text, map);
}

}  // namespace cf::city
