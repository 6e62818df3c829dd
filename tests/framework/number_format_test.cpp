/*
 * Checks how numbers become display text: coin amounts with unit letters, seconds as a clock, and
 * doubles in a general and a fixed notation. The tables concentrate on the edges where a format
 * changes its form.
 */
#include <gtest/gtest.h>

#include "framework/big_number_displayer.h"
#include "framework/number_text.h"
#include "framework/time_utils.h"

namespace cf {
namespace {

TEST(BigNumberDisplayer, ShortensWithUnits) {
  // The unit is picked before rounding, so 999999 stays in thousands and reads 1000.00K. 1050
  // loses its small remainder, 2125 rounds 2.125 up to 2.13, and negative amounts get no unit.
  const struct {
    int64_t coins;
    const char* text;
  } cases[] = {{999, "999"},         {1'000, "1K"},         {1'050, "1K"},   {1'500, "1.50K"},
               {1'999, "2.00K"},     {2'125, "2.13K"},      {15'000, "15K"}, {999'999, "1000.00K"},
               {2'500'000, "2.50M"}, {3'000'000'000, "3B"}, {0, "0"},        {-5'000, "-5000"}};
  for (auto [coins, text] : cases) EXPECT_EQ(BigNumberDisplayer::Display(coins), text) << coins;
  // Filled beforehand to show that a refused call empties the output instead of leaving old text
  // in it.
  std::string formatted = "stale";
  EXPECT_FALSE(BigNumberDisplayer::FormatNumber(999, 1'000, "K", formatted));
  EXPECT_EQ(formatted, "");
}

TEST(TimeUtils, WritesSecondsAsAClock) {
  // 3725 is 1*3600 + 2*60 + 5. Leading parts that are zero are left out unless minutes are forced,
  // and whole days are dropped: 86405 is 24 hours and 5 seconds, and reads just 05.
  const struct {
    int32_t secs;
    bool forceMinutes;
    const char* text;
  } cases[] = {{3'725, false, "01:02:05"}, {65, false, "01:05"}, {5, false, "05"},
               {3'600, false, "01:00:00"}, {0, false, ""},       {0, true, "00:00"},
               {86'405, false, "05"},      {65, true, "01:05"},  {7'200, true, "02:00:00"}};
  for (auto [secs, force, text] : cases)
    EXPECT_EQ(TimeUtils::TimeFormater(secs, force), text) << secs << " " << force;
}

TEST(NumberText, WritesTheGeneralAndTheFixedForms) {
  // Both forms keep seven significant digits. 9999999.7 rounds up to an eight-digit number, which
  // moves the general form to 1E+07.
  const struct {
    double value;
    const char* general;
    const char* fixed;
  } cases[] = {{0.33333334f, "0.3333333", "0.3333333"},
               {2e7, "2E+07", "20000000"},
               {1e-5, "1E-05", "0.00001"},
               {1234567, "1234567", "1234567"},
               {0.0001, "0.0001", "0.0001"},
               {-1.5e10, "-1.5E+10", "-15000000000"},
               {0, "0", "0"},
               {9999999.7, "1E+07", "10000000"}};
  for (auto [value, general, fixed] : cases) {
    EXPECT_EQ(NumberText::General(value, 7), general) << value;
    EXPECT_EQ(NumberText::Fixed(value, 7), fixed) << value;
  }
}

}  // namespace
}  // namespace cf
