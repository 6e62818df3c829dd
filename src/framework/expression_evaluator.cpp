/*
 * Turns infix text into a number of one of four types. FromText first tries the text as a plain
 * number; failing that, it runs PreFormatExpression, ExpressionToTokens, FixUnaryOperators and
 * InfixToRPN, in that order, and Postfix computes the result. The public overloads forward to
 * templates in the unnamed namespace, which call back into the class to parse and apply, so T
 * picks the arithmetic. One operator table decides which characters split the text and how tightly
 * they bind.
 */
#include "framework/expression_evaluator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "framework/number_text.h"

namespace cf {

namespace {

using Op = ExpressionEvaluator::Operator;
using Assoc = ExpressionEvaluator::Associativity;

// The numbers are precedence, where higher binds tighter, and operand count. With 'u' and '^' both
// at 4, -2^2 becomes 2 2 ^ u, which is -4. An added entry is split and ordered without further
// change, but yields 0 until ApplyFloating and ApplyInteger handle it.
constexpr std::array<Op, 7> kOperators{{
    {'-', 2, 2, Assoc::Left},
    {'+', 2, 2, Assoc::Left},
    {'/', 3, 2, Assoc::Left},
    {'*', 3, 2, Assoc::Left},
    {'%', 3, 2, Assoc::Left},
    {'^', 4, 2, Assoc::Right},
    {'u', 4, 1, Assoc::Left},  // unary minus
}};

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the grammar by hand and leaves the conversion to std::from_chars, which takes no leading
// '+' and would accept a valid prefix of a longer text. Since a comma becomes a point, "1,5" is
// 1.5 and "1,000" is 1, while "1,000,5" fails at its second point.
template <class F>
bool ParseFloating(std::string_view input, F& value) {
  value = 0;
  std::string text(input);
  std::replace(text.begin(), text.end(), ',', '.');
  std::string_view rest = Trim(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  const F sign = negative ? F(-1) : F(1);
  if (EqualsIgnoringCase(rest, "Infinity")) {
    value = sign * std::numeric_limits<F>::infinity();
    return true;
  }
  if (EqualsIgnoringCase(rest, "NaN")) {
    value = std::numeric_limits<F>::quiet_NaN();
    return true;
  }
  // digits [. digits] [e [sign] digits], with at least one mantissa digit.
  size_t at = 0;
  int wholeDigits = 0, fractionDigits = 0;
  int firstNonZero = std::numeric_limits<int>::min();  // decimal place of the first such digit
  while (at < rest.size() && IsDigit(rest[at])) {
    ++wholeDigits;
    ++at;
  }
  // The place counts from the decimal point: "120" gives 3 and "0.05" gives -1, and zeros alone
  // leave the marker untouched.
  for (size_t i = 0; i < at; ++i)
    if (rest[i] != '0') {
      firstNonZero = wholeDigits - static_cast<int>(i);
      break;
    }
  if (at < rest.size() && rest[at] == '.') {
    ++at;
    while (at < rest.size() && IsDigit(rest[at])) {
      ++fractionDigits;
      if (firstNonZero == std::numeric_limits<int>::min() && rest[at] != '0')
        firstNonZero = -fractionDigits + 1;
      ++at;
    }
  }
  if (wholeDigits + fractionDigits == 0) return false;
  int64_t exponent = 0;
  if (at < rest.size() && (rest[at] == 'e' || rest[at] == 'E')) {
    ++at;
    bool exponentNegative = false;
    if (at < rest.size() && (rest[at] == '+' || rest[at] == '-')) {
      exponentNegative = rest[at] == '-';
      ++at;
    }
    if (at >= rest.size() || !IsDigit(rest[at])) return false;
    // The cap keeps the exponent from overflowing, however many digits follow.
    for (; at < rest.size() && IsDigit(rest[at]); ++at)
      exponent = std::min<int64_t>(exponent * 10 + (rest[at] - '0'), 1'000'000'000);
    if (exponentNegative) exponent = -exponent;
  }
  if (at != rest.size()) return false;
  F magnitude = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
  // std::from_chars reports overflow and underflow alike and leaves the value unset, so the place
  // plus the exponent decides: as a double, 1e400 gives 1 + 400 and so infinity, 0.001e-400 gives
  // -2 - 400 and so 0.
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for F: as the nearest, an infinity or zero.
    const bool large = firstNonZero != std::numeric_limits<int>::min() &&
                       static_cast<int64_t>(firstNonZero) + exponent > 0;
    magnitude = large ? std::numeric_limits<F>::infinity() : F(0);
  } else if (error != std::errc() || end != rest.data() + rest.size()) {
    return false;
  }
  value = sign * magnitude;
  return true;
}

// Text beyond the type's range fails instead of being clamped: 2147483648 is no int32_t. A point
// or comma fails too, since std::from_chars stops there.
template <class I>
bool ParseInteger(std::string_view input, I& value) {
  value = 0;
  std::string text(input);
  std::replace(text.begin(), text.end(), ',', '.');
  std::string_view rest = Trim(text);
  if (!rest.empty() && rest.front() == '+') {
    rest.remove_prefix(1);
    // std::from_chars reads a minus itself, so "+-5" would pass as -5 without this test.
    if (!rest.empty() && rest.front() == '-') return false;
  }
  if (rest.empty()) return false;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc() || end != rest.data() + rest.size()) {
    value = 0;
    return false;
  }
  return true;
}

// A count of operands that differs from the operator's gives 0. Division by zero follows
// floating-point rules, and std::fmod keeps the sign of the dividend, so -7 % 3 is -1.
template <class F>
F ApplyFloating(std::span<const F> values, const Op& oper) {
  if (static_cast<int>(values.size()) != oper.inputs || values.empty()) return 0;
  const F a = values[0];
  if (oper.inputs == 1) return oper.character == 'u' ? -a : F(0);
  const F b = values[1];
  switch (oper.character) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    case '/':
      return a / b;
    case '%':
      return std::fmod(a, b);
    case '^':
      return std::pow(a, b);
    default:
      return 0;
  }
}

// Casting a double that does not fit the integer is undefined, so such values are clamped first.
// Equality counts as too large because the int64_t maximum rounds up to 2^63 as a double.
template <class I>
I Truncated(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<I>::min()))
    return std::numeric_limits<I>::min();
  if (value >= static_cast<double>(std::numeric_limits<I>::max()))
    return std::numeric_limits<I>::max();
  return static_cast<I>(value);
}

// Works in the unsigned type because signed overflow is undefined; sums, differences and products
// wrap around instead, so 2147483647 + 1 is -2147483648 as int32_t.
template <class I>
I ApplyInteger(std::span<const I> values, const Op& oper) {
  using U = std::make_unsigned_t<I>;
  if (static_cast<int>(values.size()) != oper.inputs || values.empty()) return 0;
  const I a = values[0];
  if (oper.inputs == 1) return oper.character == 'u' ? static_cast<I>(U(0) - static_cast<U>(a)) : 0;
  const I b = values[1];
  switch (oper.character) {
    case '+':
      return static_cast<I>(static_cast<U>(a) + static_cast<U>(b));
    case '-':
      return static_cast<I>(static_cast<U>(a) - static_cast<U>(b));
    case '*':
      return static_cast<I>(static_cast<U>(a) * static_cast<U>(b));
    case '/':
      // Integer division by zero is undefined in C++, so it gives 0 here, and the remainder below
      // gives the dividend: 7 / 0 is 0 and 7 % 0 is 7.
      if (b == 0) return 0;
      // The minimum divided by -1 does not fit the type; negating it unsigned wraps back to the
      // minimum.
      if (b == -1) return static_cast<I>(U(0) - static_cast<U>(a));
      return a / b;
    case '%':
      if (b == 0) return a;
      if (b == -1) return 0;
      return a % b;
    case '^':
      // Goes through double, so 2^-1 is 0.5 and truncates to 0, and 2^40 is clamped to 2147483647
      // as int32_t.
      return Truncated<I>(std::pow(static_cast<double>(a), static_cast<double>(b)));
    default:
      return 0;
  }
}

std::string ResultText(float value) { return NumberText::General(value, 7); }
std::string ResultText(double value) { return NumberText::General(value, 15); }
std::string ResultText(int32_t value) { return fmt::format("{}", value); }
std::string ResultText(int64_t value) { return fmt::format("{}", value); }

// Operands wait on the stack as text until an operator takes them. For 7 2 3 * - the product takes
// 3, then 2, and pushes "6"; the minus takes 6, then 7, and pushes "1". A failure on the way
// returns false with the value still 0.
template <class T>
bool Postfix(const std::vector<std::string>& postfix, T& value) {
  value = 0;
  std::vector<std::string> stack;
  for (const std::string& token : postfix) {
    if (token.size() != 1 || !ExpressionEvaluator::IsOperator(token[0])) {
      stack.push_back(token);
      continue;
    }
    const Op oper = ExpressionEvaluator::CharToOperator(token[0]);
    // Two slots match the largest operand count in the table; an operator with three would write
    // past the end.
    std::array<T, 2> operands{};
    int taken = 0;
    while (taken < oper.inputs && !stack.empty() &&
           !ExpressionEvaluator::IsCommand(std::string_view(stack.back()))) {
      if (!ExpressionEvaluator::TryParse(stack.back(), operands[static_cast<size_t>(taken)]))
        return false;
      stack.pop_back();
      ++taken;
    }
    if (taken < oper.inputs) return false;
    std::reverse(operands.begin(), operands.begin() + taken);  // back into written order
    stack.push_back(ResultText(ExpressionEvaluator::Apply(
        std::span<const T>(operands.data(), static_cast<size_t>(taken)), oper)));
  }
  // Exactly one entry has to remain: 2(3) leaves two and fails, and empty input leaves none.
  if (stack.size() != 1) return false;
  T result{};
  if (!ExpressionEvaluator::TryParse(stack.front(), result)) return false;
  value = result;
  return true;
}

// Trying the whole text first admits numbers that the tokenizer would split, such as 1e-5, which
// breaks at its minus.
template <class T>
bool FromText(std::string_view expression, T& value) {
  if (ExpressionEvaluator::TryParse(expression, value)) return true;
  const std::string formatted = ExpressionEvaluator::PreFormatExpression(expression);
  std::vector<std::string> tokens = ExpressionEvaluator::ExpressionToTokens(formatted);
  tokens = ExpressionEvaluator::FixUnaryOperators(std::move(tokens));
  return Postfix(ExpressionEvaluator::InfixToRPN(tokens), value);
}

}  // namespace

// Removes copies of one character alone: "3--" becomes "3", but "3+-" becomes "3+", which later
// fails for want of an operand. Text made of one repeated operator becomes empty.
std::string ExpressionEvaluator::PreFormatExpression(std::string_view expression) {
  std::string_view text = Trim(expression);
  if (!text.empty() && IsOperator(text.back())) {
    const char trailing = text.back();
    while (!text.empty() && text.back() == trailing) text.remove_suffix(1);
  }
  return std::string(text);
}

std::vector<std::string> ExpressionEvaluator::ExpressionToTokens(std::string_view expression) {
  std::vector<std::string> tokens;
  std::string pending;
  for (char character : expression) {
    if (IsCommand(character)) {
      if (!pending.empty()) tokens.push_back(std::move(pending));
      pending.clear();
      tokens.emplace_back(1, character);
    } else if (character != ' ') {
      pending += character;
    }
  }
  if (!pending.empty()) tokens.push_back(std::move(pending));
  return tokens;
}

std::vector<std::string> ExpressionEvaluator::FixUnaryOperators(std::vector<std::string> tokens) {
  if (tokens.empty()) return tokens;
  if (tokens.front() == "-") tokens.front() = "u";
  if (tokens.size() <= 2) return tokens;
  // Goes left to right, so a minus already turned into "u" counts as an operator for the next: --3
  // becomes u u 3. A closing minus is left alone, as no operand follows it.
  for (size_t i = 1; i + 1 < tokens.size(); ++i) {
    if (tokens[i] != "-") continue;
    // After an operator or "(" a minus has no left operand; after ")" it subtracts.
    const std::string& before = tokens[i - 1];
    if (before.size() == 1 && (before[0] == '(' || IsOperator(before[0]))) tokens[i] = "u";
  }
  return tokens;
}

// Numbers go straight to the output, while operators wait on the stack until NeedToPop, a ")" or
// the end releases them: 2*(3+4) becomes 2 3 4 + *.
std::vector<std::string> ExpressionEvaluator::InfixToRPN(const std::vector<std::string>& tokens) {
  std::vector<std::string> output;
  std::vector<char> stack;
  for (const std::string& token : tokens) {
    if (!IsCommand(std::string_view(token))) {
      output.push_back(token);
      continue;
    }
    const char command = token[0];
    if (command == '(') {
      stack.push_back(command);
    } else if (command == ')') {
      while (!stack.empty() && stack.back() != '(') {
        output.emplace_back(1, stack.back());
        stack.pop_back();
      }
      if (!stack.empty()) stack.pop_back();  // the matching "("
    } else {
      const Operator oper = CharToOperator(command);
      while (NeedToPop(stack, oper)) {
        output.emplace_back(1, stack.back());
        stack.pop_back();
      }
      stack.push_back(command);
    }
  }
  // What remains comes out last pushed first. A "(" among it is no number, so Postfix fails on it.
  while (!stack.empty()) {
    output.emplace_back(1, stack.back());
    stack.pop_back();
  }
  return output;
}

// Equal precedence is decided by associativity: in 8-3-2 the second minus releases the first,
// giving 5-2 = 3, while in 2^3^2 the first '^' stays, giving 2^9 = 512.
bool ExpressionEvaluator::NeedToPop(const std::vector<char>& stack, const Operator& next) {
  // A prefix operator has no left operand yet, so nothing before it is complete.
  if (next.inputs == 1) return false;
  if (stack.empty() || stack.back() == '(') return false;
  const Operator top = CharToOperator(stack.back());
  if (top.character == 0) return false;
  return next.associativity == Associativity::Left ? top.presedence >= next.presedence
                                                   : top.presedence > next.presedence;
}

bool ExpressionEvaluator::IsCommand(char character) {
  return character == '(' || character == ')' || IsOperator(character);
}

bool ExpressionEvaluator::IsCommand(std::string_view token) {
  return token.size() == 1 && IsCommand(token[0]);
}

bool ExpressionEvaluator::IsOperator(char character) {
  return CharToOperator(character).character != 0;
}

ExpressionEvaluator::Operator ExpressionEvaluator::CharToOperator(char character) {
  for (const Operator& oper : kOperators)
    if (oper.character == character) return oper;
  return Operator{};
}

float ExpressionEvaluator::Apply(std::span<const float> values, const Operator& oper) {
  return ApplyFloating(values, oper);
}
double ExpressionEvaluator::Apply(std::span<const double> values, const Operator& oper) {
  return ApplyFloating(values, oper);
}
int32_t ExpressionEvaluator::Apply(std::span<const int32_t> values, const Operator& oper) {
  return ApplyInteger(values, oper);
}
int64_t ExpressionEvaluator::Apply(std::span<const int64_t> values, const Operator& oper) {
  return ApplyInteger(values, oper);
}

bool ExpressionEvaluator::TryParse(std::string_view text, float& value) {
  return ParseFloating(text, value);
}
bool ExpressionEvaluator::TryParse(std::string_view text, double& value) {
  return ParseFloating(text, value);
}
bool ExpressionEvaluator::TryParse(std::string_view text, int32_t& value) {
  return ParseInteger(text, value);
}
bool ExpressionEvaluator::TryParse(std::string_view text, int64_t& value) {
  return ParseInteger(text, value);
}

bool ExpressionEvaluator::EvaluateText(std::string_view expression, float& value) {
  return FromText(expression, value);
}
bool ExpressionEvaluator::EvaluateText(std::string_view expression, double& value) {
  return FromText(expression, value);
}
bool ExpressionEvaluator::EvaluateText(std::string_view expression, int32_t& value) {
  return FromText(expression, value);
}
bool ExpressionEvaluator::EvaluateText(std::string_view expression, int64_t& value) {
  return FromText(expression, value);
}

// Tokens must already be in postfix order, with negation as "u" or as a signed number such as
// "-3"; a lone "-" takes two operands.
bool ExpressionEvaluator::EvaluatePostfix(const std::vector<std::string>& postfix, float& value) {
  return Postfix(postfix, value);
}
bool ExpressionEvaluator::EvaluatePostfix(const std::vector<std::string>& postfix, double& value) {
  return Postfix(postfix, value);
}
bool ExpressionEvaluator::EvaluatePostfix(const std::vector<std::string>& postfix, int32_t& value) {
  return Postfix(postfix, value);
}
bool ExpressionEvaluator::EvaluatePostfix(const std::vector<std::string>& postfix, int64_t& value) {
  return Postfix(postfix, value);
}

}  // namespace cf
