/*
 * Turns the text of a street map into a CityMap, or throws a CityError at the first fault it
 * meets. ReadCityMap walks the text once, line by line: until the dashes, ReadHeaderLine writes
 * each setting into the map, and after them each line is kept as a row of the grid. Rows are
 * squared off only at the end, once the longest is known, and At relies on that.
 */
#include "city_builder/city_map.h"

#include <fmt/format.h>

#include <charconv>

namespace cf::city {

CityError::CityError(const std::string& fileName, int atLine, int atColumn,
                     const std::string& message)
    : std::runtime_error(fmt::format("{}:{}:{}: {}", fileName, atLine, atColumn, message)),
      file(fileName),
      line(atLine),
      column(atColumn) {}

// Answering a space outside the grid lets callers look at the neighbours of an edge cell without
// checking bounds. Columns() measures only the first row, so the lookup needs every row to be
// equally long.
char CityMap::At(int column, int row) const {
  if (row < 0 || row >= Rows() || column < 0 || column >= Columns()) return ' ';
  return rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

namespace {

// `skipped` counts only what was cut from the front, which is what a caller needs to work out a
// column.
std::string_view Trim(std::string_view text, size_t& skipped) {
  skipped = 0;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
    ++skipped;
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

/// Reads one `key: value` header line into the map.
void ReadHeaderLine(CityMap& map, std::string_view line, int number,
                    std::vector<std::string>& seen) {
  const size_t colon = line.find(':');
  size_t keyAt = 0, valueAt = 0;
  if (colon == std::string_view::npos)
    throw CityError(map.file, number, 1, "expected a 'key: value' line, or '---' before the grid");
  const std::string key(Trim(line.substr(0, colon), keyAt));
  const std::string_view value = Trim(line.substr(colon + 1), valueAt);
  // One step past the colon and one more to count from 1: in "cell: 4" the colon is at 4 and one
  // space is skipped, giving column 7.
  const int column = static_cast<int>(colon + 2 + valueAt);
  for (const std::string& known : seen)
    if (known == key)
      throw CityError(map.file, number, 1 + static_cast<int>(keyAt),
                      fmt::format("'{}' is given twice", key));
  seen.push_back(key);
  if (key == "name") {
    map.name = value;
  } else if (key == "biome") {
    map.biome = value;
    map.biomeLine = number;
    map.biomeColumn = column;
  } else if (key == "cell") {
    float cell = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), cell);
    // The number must use up the whole value, so "4m" fails. The range is tested as a negated
    // "inside" so that a NaN, which from_chars can read, fails too.
    if (error != std::errc() || end != value.data() + value.size() || !(cell > 0 && cell <= 100))
      throw CityError(map.file, number, column, "the cell is metres a side, above 0 and to 100");
    map.cell = cell;
  } else if (key == "seed") {
    uint64_t seed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    // Reading into an unsigned type refuses a minus sign, and a number beyond 64 bits comes back
    // as an error.
    if (error != std::errc() || end != value.data() + value.size())
      throw CityError(map.file, number, column, "the seed is a whole number from 0");
    map.seed = seed;
  } else if (key == "win") {
    float win = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), win);
    if (error != std::errc() || end != value.data() + value.size() || !(win > 0 && win <= 100))
      throw CityError(map.file, number, column,
                      "the win is the percentage of the city's weight that wins it, above 0 and "
                      "to 100");
    map.winPercentage = win;
  } else if (key == "coins") {
    int32_t coins = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), coins);
    if (error != std::errc() || end != value.data() + value.size() || coins < 0)
      throw CityError(map.file, number, column, "the coins are a whole number from 0");
    map.fullProgressCoinsEarned = coins;
  } else {
    throw CityError(map.file, number, 1 + static_cast<int>(keyAt),
                    fmt::format("unknown key '{}'; a map knows name, biome, cell, seed, win and "
                                "coins",
                                key));
  }
  // Empty numbers have already failed above, so this catches an empty name or biome.
  if (value.empty()) throw CityError(map.file, number, column, fmt::format("'{}' is empty", key));
}

}  // namespace

CityMap ReadCityMap(std::string_view text, const std::string& file) {
  CityMap map;
  map.file = file;
  std::vector<std::string> seen;
  bool inGrid = false;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before any line is skipped, so that faults name the line as an editor shows it.
    ++number;
    // The grid stores the line untrimmed, where a carriage return would become a cell.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t indent = 0;
    const std::string_view trimmed = Trim(line, indent);
    if (trimmed.starts_with("//")) continue;
    if (!inGrid) {
      if (trimmed.empty()) continue;
      if (trimmed.find_first_not_of('-') == std::string_view::npos && trimmed.size() >= 3) {
        inGrid = true;
        continue;
      }
      ReadHeaderLine(map, trimmed, number, seen);
      continue;
    }
    if (const size_t tab = line.find('\t'); tab != std::string_view::npos)
      throw CityError(file, number, static_cast<int>(tab) + 1,
                      "a tab in the grid; cells are one character each");
    // Blank lines ahead of the first row are dropped, but later ones are kept, since they hold a
    // row's place.
    if (map.rows.empty() && trimmed.empty()) continue;
    if (map.rows.empty()) map.firstRowLine = number;
    map.rows.emplace_back(line);
  }
  // Only rows of spaces go; a last row of dots stays.
  while (!map.rows.empty() && map.rows.back().find_first_not_of(' ') == std::string::npos)
    map.rows.pop_back();
  if (map.name.empty()) throw CityError(file, 1, 1, "the map has no 'name: ...' line");
  if (map.rows.empty())
    throw CityError(file, number + 1, 1, "the map has no grid (after a '---' line)");
  size_t width = 0;
  for (const std::string& row : map.rows) width = std::max(width, row.size());
  // With rows "##" and "#####", the first gains three spaces.
  for (std::string& row : map.rows) row.resize(width, ' ');
  return map;
}

}  // namespace cf::city
