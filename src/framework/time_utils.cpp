#include "framework/time_utils.h"

#include <fmt/format.h>

#include <cstdlib>

namespace cf::TimeUtils {

namespace {
/// At least two digits, the sign in front ("-01").
std::string TwoDigits(int64_t value) {
  return fmt::format("{}{:02}", value < 0 ? "-" : "", std::llabs(value));
}
}  // namespace

std::string TimeFormater(int32_t secs, bool forceMinutes) {
  // The components of a span: each keeps the sign of the whole, and days are dropped.
  const int64_t total = secs;
  const int64_t hours = (total / 3600) % 24;
  const int64_t minutes = (total / 60) % 60;
  const int64_t seconds = total % 60;
  std::string text;
  if (hours > 0) text = TwoDigits(hours) + ":";
  if (forceMinutes || minutes > 0 || hours > 0) {
    text += TwoDigits(minutes) + ":";
    if (forceMinutes) return text + TwoDigits(seconds);
  }
  if (hours <= 0 && minutes <= 0 && seconds <= 0) return text;
  return text + TwoDigits(seconds);
}

}  // namespace cf::TimeUtils
