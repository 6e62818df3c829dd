/*
 * Writes numbers as text from their decimal digits. Decompose rounds a finite value to significant
 * digits and an exponent; General and Fixed lay these out through FixedFromDigits or in exponent
 * form, while FloatWithDecimals rounds the digits a second time, in decimal, and places them
 * itself. NaN and the infinities leave early through NonFinite.
 */
#include "framework/number_text.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace cf::NumberText {

namespace {

/// A finite number as its significant digits (no leading zero unless it is 0) and the decimal
/// exponent of the first one: value = 0.d1d2d3... × 10^(exponent + 1).
struct Digits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Digits Decompose(double value, int precision) {
  Digits result;
  // "%.*e" rounds the exact binary value to the digits, so this is correctly rounded.
  const std::string text = fmt::format("{:.{}e}", value, precision - 1);
  size_t at = 0;
  if (text[at] == '-') {
    result.negative = true;
    ++at;
  }
  const size_t e = text.find('e');
  for (size_t i = at; i < e; ++i)
    if (text[i] != '.') result.digits += text[i];
  // Behind the 'e' stand a sign and digits, such as "+03", which atoi reads as 3.
  result.exponent = std::atoi(text.c_str() + e + 1);
  while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
  if (result.digits == "0") result.negative = false;  // no "-0"
  return result;
}

std::string NonFinite(double value) {
  // NaN compares false with 0, so without this test it would come out as "Infinity".
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// Three cases by where the point falls: "12" with exponent -4 gives 0.00012, "12" with exponent 3
// is filled up to 1200, and "125" with exponent 1 is split into 12.5.
std::string FixedFromDigits(const Digits& number) {
  std::string text = number.negative ? "-" : "";
  const int count = static_cast<int>(number.digits.size());
  if (number.exponent < 0) {
    text += "0.";
    text.append(static_cast<size_t>(-number.exponent - 1), '0');
    text += number.digits;
  } else if (number.exponent + 1 >= count) {
    text += number.digits;
    text.append(static_cast<size_t>(number.exponent + 1 - count), '0');
  } else {
    text += number.digits.substr(0, static_cast<size_t>(number.exponent + 1));
    text += '.';
    text += number.digits.substr(static_cast<size_t>(number.exponent + 1));
  }
  return text;
}

}  // namespace

std::string General(double value, int precision) {
  if (!std::isfinite(value)) return NonFinite(value);
  const Digits number = Decompose(value, precision);
  // The exponent is taken after rounding: with precision 7, 9999999.6 rounds up to exponent 7 and
  // gives "1E+07".
  if (number.exponent > -5 && number.exponent < precision) return FixedFromDigits(number);
  std::string text = number.negative ? "-" : "";
  text += number.digits[0];
  if (number.digits.size() > 1) {
    text += '.';
    text.append(number.digits, 1);
  }
  text += fmt::format("E{}{:02}", number.exponent < 0 ? '-' : '+', std::abs(number.exponent));
  return text;
}

std::string Fixed(double value, int precision) {
  if (!std::isfinite(value)) return NonFinite(value);
  // Places beyond the precision become zeros: 123456789 with precision 7 gives "123456800".
  return FixedFromDigits(Decompose(value, precision));
}

std::string FloatWithDecimals(float value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  Digits number = Decompose(value, 7);
  // Digits kept: those down to the wanted decimal place.
  const int kept = number.exponent + 1 + decimals;
  std::string digits = number.digits;
  int exponent = number.exponent;
  // The value is below a tenth of the last decimal place, so it cannot round up: 0.0004 with 2
  // decimals.
  if (kept < 0) {
    digits.assign(1, '0');
    exponent = 0;
  } else if (kept < static_cast<int>(digits.size())) {
    // The first dropped digit alone decides. The sign is kept apart, so halves move away from zero
    // for negative numbers too.
    const bool up = digits[static_cast<size_t>(kept)] >= '5';
    digits.resize(static_cast<size_t>(kept));
    if (up) {
      int i = kept - 1;
      for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i)
        digits[static_cast<size_t>(i)] = '0';
      if (i >= 0) {
        ++digits[static_cast<size_t>(i)];
      } else {
        // The carry ran past the first digit: 9.996 with 2 decimals goes from "999" to "1000" and
        // the exponent from 0 to 1, giving "10.00". With no digit kept, 0.006 becomes "1" with
        // exponent -2, giving "0.01".
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
    if (digits.empty()) {
      digits.assign(1, '0');
      exponent = 0;
    }
  }
  // Integer part and exactly `decimals` decimals from the digits and their exponent.
  std::string whole, fraction;
  // Walks the powers of ten from the highest place, at least the ones, down to the last decimal;
  // places without a digit get '0'.
  for (int place = std::max(exponent, 0); place >= -decimals; --place) {
    const int index = exponent - place;
    const char digit = index >= 0 && index < static_cast<int>(digits.size())
                           ? digits[static_cast<size_t>(index)]
                           : '0';
    (place >= 0 ? whole : fraction) += digit;
  }
  // Rounding may leave only zeros, and then the minus is dropped: -0.004 with 2 decimals gives
  // "0.00".
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  std::string text = number.negative && !zero ? "-" : "";
  text += whole;
  if (decimals > 0) {
    text += '.';
    text += fraction;
  }
  return text;
}

}  // namespace cf::NumberText
