#include "city_builder/city_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "city_builder/catalogue.h"
#include "engine/core/json.h"

namespace cf::city {

namespace {

/// Every choice of a build, from the map's seed (splitmix64: the same on every platform).
class Choices {
 public:
  explicit Choices(uint64_t seed) : state(seed) {}
  uint64_t Next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  /// From 0 to below `count`.
  int Below(int count) { return static_cast<int>(Next() % static_cast<uint64_t>(count)); }
  /// From 0 to 1.
  float Share() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

 private:
  uint64_t state;
};

/// Cars keep this share of a cell to the right of a road's middle.
constexpr float kLane = 0.22f;

/// Short, exact-enough number text: millimetres, no "-0".
std::string Num(float value) {
  const float rounded = std::round(value * 1000) / 1000;
  return fmt::format("{}", rounded == 0 ? 0.0f : rounded);
}

/// A JSON string of the text.
std::string Quote(std::string_view text) {
  std::string quoted;
  WriteJSONString(quoted, text);
  return quoted;
}

/// A copy of a template that keeps its own place (scale aside).
std::string Placement(const std::string& path, const std::string& name,
                      glm::vec3 scale = glm::vec3(1)) {
  std::string line = fmt::format(R"({{"template": {}, "name": {})", Quote(path), Quote(name));
  if (scale != glm::vec3(1))
    line += fmt::format(R"(, "scale": [{}, {}, {}])", Num(scale.x), Num(scale.y), Num(scale.z));
  return line + "}";
}

/// A copy of a template standing on the table at (x, z), turned about Y.
std::string Placement(const std::string& path, const std::string& name, float x, float z,
                      float turn, glm::vec3 scale = glm::vec3(1)) {
  std::string line = fmt::format(R"({{"template": {}, "name": {}, "position": [{}, 0, {}])",
                                 Quote(path), Quote(name), Num(x), Num(z));
  if (turn != 0) line += fmt::format(R"(, "rotation": [0, {}, 0])", Num(turn));
  if (scale != glm::vec3(1))
    line += fmt::format(R"(, "scale": [{}, {}, {}])", Num(scale.x), Num(scale.y), Num(scale.z));
  return line + "}";
}

/// Lays out one map.
class CityLayout {
 public:
  CityLayout(const CityMap& map, const Catalogue& catalogue)
      : map(map), catalogue(catalogue), choices(map.seed) {}

  std::string Build(CityCounts& counts) {
    CheckLetters();
    for (int row = 0; row < map.Rows(); ++row)
      for (int column = 0; column < map.Columns(); ++column) PlaceCell(column, row);
    counts.roads = static_cast<int>(roads.size());
    counts.targets = targets;
    for (const auto& [group, lines] : groups)
      if (!group.empty()) counts.objects += static_cast<int>(lines.size());
    return Write();
  }

 private:
  void CheckLetters() const {
    for (int row = 0; row < map.Rows(); ++row)
      for (int column = 0; column < map.Columns(); ++column) {
        const char letter = map.At(column, row);
        if (letter == ' ' || letter == '.' || letter == catalogue.roadLetter) continue;
        if (!catalogue.letters.count(letter))
          throw CityError(map.file, map.firstRowLine + row, column + 1,
                          fmt::format("the catalogue has no letter '{}'", letter));
      }
  }

  glm::vec2 Middle(int column, int row) const {
    return {(static_cast<float>(column) - static_cast<float>(map.Columns() - 1) / 2) * map.cell,
            (static_cast<float>(map.Rows() - 1) / 2 - static_cast<float>(row)) * map.cell};
  }
  bool IsRoad(int column, int row) const { return map.At(column, row) == catalogue.roadLetter; }

  std::string NextName(const std::string& name) {
    return fmt::format("{} {}", name, ++named[name]);
  }
  const std::string& Pick(const std::vector<std::string>& from) {
    return from[static_cast<size_t>(choices.Below(static_cast<int>(from.size())))];
  }

  void PlaceCell(int column, int row) {
    const char letter = map.At(column, row);
    if (letter == ' ' || letter == '.') return;
    if (letter == catalogue.roadLetter) return PlaceRoad(column, row);
    const Letter& kind = catalogue.letters.at(letter);
    if (kind.block) return PlaceBlock(kind, letter, column, row);
    const glm::vec2 at = Middle(column, row);
    const int count = kind.countFrom + choices.Below(kind.countTo - kind.countFrom + 1);
    if (count == 1 && kind.countTo == 1) {
      Add(kind, Pick(kind.templates), at, Turn(kind, column, row));
      return;
    }
    // Spread over the cell's quarters, each a little off its middle.
    std::array<int, 4> spots{0, 1, 2, 3};
    for (int i = 3; i > 0; --i) std::swap(spots[i], spots[choices.Below(i + 1)]);
    for (int i = 0; i < count; ++i) {
      const glm::vec2 quarter(spots[i] % 2 ? 0.25f : -0.25f, spots[i] / 2 ? 0.25f : -0.25f);
      const glm::vec2 jitter(choices.Share() - 0.5f, choices.Share() - 0.5f);
      Add(kind, Pick(kind.templates), at + (quarter + jitter * 0.12f) * map.cell,
          static_cast<float>(choices.Below(360)));
    }
  }

  float Turn(const Letter& kind, int column, int row) {
    if (kind.faceRoad) {
      // The model's front looks along -Z; these turns point it at the neighbour.
      std::vector<float> toward;
      if (IsRoad(column, row + 1)) toward.push_back(0);
      if (IsRoad(column - 1, row)) toward.push_back(90);
      if (IsRoad(column, row - 1)) toward.push_back(180);
      if (IsRoad(column + 1, row)) toward.push_back(270);
      if (!toward.empty())
        return toward[static_cast<size_t>(choices.Below(static_cast<int>(toward.size())))];
    }
    return static_cast<float>(90 * choices.Below(4));
  }

  /// The turn was drawn even for a letter with a turn of its own, so that fixing one moves no
  /// other choice of the map.
  void Add(const Letter& kind, const std::string& path, glm::vec2 at, float turn) {
    std::string line = Placement(path, NextName(kind.name), at.x, at.y, kind.turn.value_or(turn));
    if (kind.target) {
      ++targets;
      line.insert(
          line.size() - 1,
          R"(, "overrides": {".": {"components": {"Game.Destructible": {"IsTarget": true}}}})");
    }
    groups[kind.group].push_back(line);
  }

  /// Where cars turn: a crossing with a way out toward each neighbouring road, on the right-hand
  /// lane at the cell's edge, or a dead end with none, where they turn round.
  void PlaceCrossRoad(int column, int row) {
    struct Side {
      int column, row;
      float heading;
    };
    const Side sides[] = {{column, row - 1, 0},
                          {column + 1, row, 90},
                          {column, row + 1, 180},
                          {column - 1, row, 270}};
    const glm::vec2 at = Middle(column, row);
    std::vector<std::string> ways;
    glm::vec2 lastWay(0);
    for (const Side& side : sides) {
      if (!IsRoad(side.column, side.row)) continue;
      const glm::vec2 way(std::sin(glm::radians(side.heading)),
                          std::cos(glm::radians(side.heading)));
      lastWay = way;
      const glm::vec2 right(way.y, -way.x);
      const glm::vec2 exit = way * (0.5f * map.cell) + right * (kLane * map.cell);
      ways.push_back(fmt::format(R"({{"name": "Way {}", "position": [{}, 0, {}]{}}})",
                                 Num(side.heading), Num(exit.x), Num(exit.y),
                                 side.heading != 0
                                     ? fmt::format(R"(, "rotation": [0, {}, 0])", Num(side.heading))
                                     : std::string()));
    }
    // The trigger spans the cell, so that a car that starts on the road next to it is well
    // inside it by the time it arrives. A dead end's reaches from its middle a cell outward: a
    // car that starts there heading out is deep inside it at once.
    glm::vec2 center(0);
    if (ways.size() == 1) {
      ways.clear();  // the only way is the way back
      center = -lastWay * (0.5f * map.cell);
    }
    std::string line = fmt::format(
        R"({{"name": {}, "position": [{}, 0, {}], "components": [)"
        R"({{"type": "Engine.BoxCollider", "isTrigger": true, "center": [{}, 0.5, {}], )"
        R"("size": [{}, 1, {}]}}, {{"type": "Props.CrossRoad"}}])",
        Quote(NextName("CrossRoad")), Num(at.x), Num(at.y), Num(center.x), Num(center.y),
        Num(map.cell), Num(map.cell));
    if (!ways.empty()) {
      line += R"(, "children": [)";
      for (size_t i = 0; i < ways.size(); ++i) line += (i ? ", " : "") + ways[i];
      line += "]";
    }
    crossRoads.push_back(line + "}");
  }

  void PlaceBlock(const Letter& kind, char letter, int column, int row) {
    if (done.count({column, row})) return;
    // The patch of this letter joined to the cell, side by side.
    glm::ivec2 low(column, row), high(column, row);
    std::vector<std::pair<int, int>> open{{column, row}};
    done.insert({column, row});
    while (!open.empty()) {
      const auto [c, r] = open.back();
      open.pop_back();
      low = glm::min(low, glm::ivec2(c, r));
      high = glm::max(high, glm::ivec2(c, r));
      constexpr std::array<std::pair<int, int>, 4> kSides{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
      for (const auto& [dc, dr] : kSides)
        if (map.At(c + dc, r + dr) == letter && done.insert({c + dc, r + dr}).second)
          open.push_back({c + dc, r + dr});
    }
    const glm::vec2 at = (Middle(low.x, low.y) + Middle(high.x, high.y)) * 0.5f;
    Add(kind, Pick(kind.templates), at, static_cast<float>(90 * choices.Below(4)));
  }

  void PlaceRoad(int column, int row) {
    const bool across = IsRoad(column - 1, row) || IsRoad(column + 1, row);
    const bool along = IsRoad(column, row - 1) || IsRoad(column, row + 1);
    const glm::vec2 at = Middle(column, row);
    const int neighbours = IsRoad(column - 1, row) + IsRoad(column + 1, row) +
                           IsRoad(column, row - 1) + IsRoad(column, row + 1);
    if ((across && along) || neighbours == 1) PlaceCrossRoad(column, row);
    const float scale = map.cell / catalogue.roadSize;
    const glm::vec3 sized(scale, 1, scale);
    if (across && along) {
      roads.push_back(Placement(catalogue.crossing, NextName("Crossing"), at.x, at.y, 0, sized));
      return;
    }
    // The straight tile runs along Z.
    const float turn = across ? 90 : 0;
    roads.push_back(Placement(catalogue.straight, NextName("Road"), at.x, at.y, turn, sized));
    if (catalogue.cars.empty() || choices.Share() >= catalogue.carShare) return;
    // A car on the right-hand side of the road, nose along its way (+Z at no turn).
    const bool back = choices.Below(2) == 1;
    const float heading = turn + (back ? 180 : 0);
    const glm::vec2 way(std::sin(glm::radians(heading)), std::cos(glm::radians(heading)));
    const glm::vec2 right(way.y, -way.x);
    const glm::vec2 spot =
        at + right * (kLane * map.cell) + way * ((choices.Share() - 0.5f) * 0.4f * map.cell);
    groups["Cars"].push_back(
        Placement(Pick(catalogue.cars), NextName("Car"), spot.x, spot.y, heading));
  }

  std::string Write() const {
    const float margin = map.cell;
    const glm::vec3 board(static_cast<float>(map.Columns()) * map.cell + 2 * margin, 1,
                          static_cast<float>(map.Rows()) * map.cell + 2 * margin);
    std::vector<std::string> roots{
        Placement(catalogue.table, "Table"),
        Placement(catalogue.ground, "Ground", board),
        Placement(catalogue.sun, "Sun"),
        Placement(catalogue.camera, "Camera"),
    };
    if (!catalogue.input.empty()) roots.push_back(Placement(catalogue.input, "Lava Input"));
    std::string out = "{\"objects\": [\n";
    for (const std::string& line : roots) out += "  " + line + ",\n";
    out += Parent("Roads", roads, "  ");
    if (auto root = groups.find(""); root != groups.end())
      for (const std::string& line : root->second) out += "  " + line + ",\n";
    out += fmt::format(
        "  {{\"name\": \"Map\", \"components\": [{{\"type\": \"Game.MapManager\", "
        "\"winPercentage\": {}, \"fullProgressCoinsEarned\": {}, \"camManager\": \"Camera\"}}],\n"
        "   \"children\": [\n",
        Num(map.winPercentage), map.fullProgressCoinsEarned);
    std::vector<std::string> children;
    for (const std::string& group : catalogue.groups)
      if (auto found = groups.find(group); found != groups.end())
        children.push_back(Parent(group, found->second, "    "));
    if (!crossRoads.empty()) children.push_back(Parent("CrossRoads", crossRoads, "    "));
    for (size_t i = 0; i < children.size(); ++i) {
      std::string child = children[i];
      child.erase(child.size() - 2);  // ",\n"
      out += child + (i + 1 < children.size() ? ",\n" : "\n");
    }
    out += "  ]}\n]}\n";
    return out;
  }

  static std::string Parent(const std::string& name, const std::vector<std::string>& lines,
                            const std::string& indent) {
    std::string out = fmt::format("{}{{\"name\": {}, \"children\": [\n", indent, Quote(name));
    for (size_t i = 0; i < lines.size(); ++i)
      out += indent + "  " + lines[i] + (i + 1 < lines.size() ? ",\n" : "\n");
    return out + indent + "]},\n";
  }

  const CityMap& map;
  const Catalogue& catalogue;
  Choices choices;
  std::map<std::string, int> named;
  std::map<std::string, std::vector<std::string>> groups;
  std::vector<std::string> roads;
  std::vector<std::string> crossRoads;
  std::set<std::pair<int, int>> done;
  int targets = 0;
};

}  // namespace

std::string BuildCityScene(const CityMap& map, std::string_view catalogueText,
                           const std::string& catalogueFile, CityCounts* counts,
                           const std::filesystem::path& assetsFolder) {
  const Catalogue catalogue = ReadCatalogue(catalogueText, catalogueFile, map, assetsFolder);
  CityCounts made;
  std::string scene = CityLayout(map, catalogue).Build(made);
  if (counts) *counts = made;
  return scene;
}

}  // namespace cf::city
