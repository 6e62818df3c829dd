/*
 * Walks the units from largest to smallest and returns the first text FormatNumber accepts, so the
 * table's descending order picks the unit: with K first, 2,500,000 would come out as 2500K.
 */
#include "framework/big_number_displayer.h"

#include <fmt/format.h>

#include "framework/number_text.h"

namespace cf::BigNumberDisplayer {

namespace {
struct Unit {
  const char* name;
  int64_t divider;
};
constexpr Unit kUnits[] = {{"B", 1'000'000'000}, {"M", 1'000'000}, {"K", 1'000}};
}  // namespace

bool FormatNumber(int64_t bigNumber, int64_t divider, std::string_view unit,
                  std::string& formatted) {
  formatted.clear();
  if (divider == 0) return false;
  const int64_t whole = bigNumber / divider;
  if (whole <= 0) return false;
  // Only the hundreds count: 1,050 is shown as 1K, 1,500 as 1.50K.
  const int64_t hundreds = divider / 100;
  // 2,500,000 in millions gives 25,000 % 10,000 = 5,000, so it gets two decimals. A divider under
  // 100 makes `hundreds` zero, and testing that first avoids a modulo by zero.
  if (hundreds != 0 && (bigNumber / 100) % hundreds == 0) {
    formatted = fmt::format("{}{}", whole, unit);
  } else {
    const float fraction = static_cast<float>(bigNumber) / static_cast<float>(divider);
    formatted = NumberText::FloatWithDecimals(fraction, 2) + std::string(unit);
  }
  return true;
}

std::string Display(int64_t bigNumber) {
  std::string text;
  for (const Unit& unit : kUnits)
    if (FormatNumber(bigNumber, unit.divider, unit.name, text)) return text;
  return fmt::format("{}", bigNumber);
}

}  // namespace cf::BigNumberDisplayer
