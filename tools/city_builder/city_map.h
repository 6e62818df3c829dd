#pragma once

// A city's street map: a short text that a person writes, of `key: value` header lines, a line
// of three dashes or more, and then the grid, one character a cell, rows from the far side (+Z)
// to the near one, columns from the left (-X):
//
//     name: First City
//     biome: Coast
//     cell: 4
//     seed: 7
//     win: 96
//     coins: 10000
//     ---
//     VV..P#HHS
//     VV..P#HH*
//     #########
//
// `win` (a percentage, 100 when left out) and `coins` (0) are what the city's map counts as
// destroyed and pays out over the whole city. The letters mean what the catalogue says; a space and
// "." are bare lawn. Lines that start with "//" are comments, anywhere.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cf::city {

/// A fault in a map or catalogue: "file:line:column: what", the line and column from 1.
class CityError : public std::runtime_error {
 public:
  CityError(const std::string& file, int line, int column, const std::string& message);
  std::string file;
  int line;
  int column;
};

struct CityMap {
  std::string file;  ///< How faults name it.
  std::string name;
  std::string biome;  ///< One of the catalogue's biomes; empty: the catalogue's own choices.
  int biomeLine = 0, biomeColumn = 0;  ///< Where the map names its biome, for faults.
  float cell = 4;                      ///< Metres of a cell on a side.
  uint64_t seed = 1;          ///< Picks models and turns; the same seed builds the same scene.
  float winPercentage = 100;  ///< Share of the city's weight that counts as all of it.
  int32_t fullProgressCoinsEarned = 0;  ///< Coins the whole city pays out as it burns.
  std::vector<std::string> rows;        ///< Far row first; every row as long as the longest.
  int firstRowLine = 0;                 ///< The line of rows[0] in the file.

  int Columns() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  int Rows() const { return static_cast<int>(rows.size()); }
  /// The letter at a cell; ' ' outside the grid.
  char At(int column, int row) const;
};

/// Reads a map; throws CityError at the place of a fault (an unknown or repeated key, a value
/// that is no number, no grid, a tab in the grid).
CityMap ReadCityMap(std::string_view text, const std::string& file);

}  // namespace cf::city
