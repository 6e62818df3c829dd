#pragma once

// Numbers as the formulas and the counters write them. The point is always the decimal separator.

#include <string>

namespace cf::NumberText {

/// The general form with up to `precision` significant digits (7 for float, 15 for double):
/// fixed notation while the decimal exponent lies in [-5 + 1, precision - 1], else exponent form
/// ("2E+07", "1.5E-05"); trailing zeros dropped. Infinities and NaN are "Infinity", "-Infinity"
/// and "NaN".
std::string General(double value, int precision);

/// Fixed notation, never an exponent, rounded to `precision` significant digits, trailing zeros
/// dropped: 2e7 gives "20000000", 1e-5 gives "0.00001".
std::string Fixed(double value, int precision);

/// `value` with exactly `decimals` decimals, as a float is shown: first rounded to 7 significant
/// digits, then to the decimals with halves away from zero (2.125 gives "2.13").
std::string FloatWithDecimals(float value, int decimals);

}  // namespace cf::NumberText
