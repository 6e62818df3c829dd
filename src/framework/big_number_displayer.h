#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cf::BigNumberDisplayer {

/// A coin amount shortened with the first unit that fits, B, M or K: whole units when the
/// hundreds below the unit are zero ("15K"), else two decimals ("2.50M"); the plain number
/// otherwise ("999", and every negative amount).
std::string Display(int64_t bigNumber);

/// Whether `bigNumber` is shown in the unit of `divider`, with the text in `formatted` (emptied
/// when not).
bool FormatNumber(int64_t bigNumber, int64_t divider, std::string_view unit,
                  std::string& formatted);

}  // namespace cf::BigNumberDisplayer
