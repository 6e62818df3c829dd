#pragma once

#include <cstdint>
#include <string>

namespace cf::TimeUtils {

/// A clock-like text of a number of seconds: "01:02:05", "01:05", "05"; hours show only when
/// there are some, minutes when there are hours or minutes or `forceMinutes` is set, and 0 s is
/// an empty text ("00:00" with `forceMinutes`). Whole days are dropped.
std::string TimeFormater(int32_t secs, bool forceMinutes);

}  // namespace cf::TimeUtils
