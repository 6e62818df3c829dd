#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace cf {

/// Evaluates short infix arithmetic: numbers, + - * / % ^, unary minus (or a literal "u") and
/// parentheses, with no names and no functions. The text becomes tokens, then postfix order (the
/// shunting-yard method), which is evaluated on a stack of texts: every intermediate result is
/// written back as text in the general form (7 significant digits for float), so 1/3*3 gives
/// 0.9999999. A ',' reads as a decimal point. Pure functions over a constant table; safe from any
/// thread.
class ExpressionEvaluator {
 public:
  enum class Associativity { Left, Right };

  struct Operator {
    char character = 0;  ///< 0 for "no operator".
    int presedence = 0;
    int inputs = 0;  ///< Number of operands.
    Associativity associativity = Associativity::Left;
  };

  /// The value of `expression` as a T (float, double, int or int64_t); false with 0 when the
  /// text does not evaluate, or for any other T.
  template <class T>
  static bool Evaluate(std::string_view expression, T& value) {
    if constexpr (IsSupported<T>()) {
      return EvaluateText(expression, value);
    } else {
      value = T{};
      return false;
    }
  }

  // The steps, each usable on its own.

  /// Trims white space, then every trailing copy of a trailing operator character ("3-" is "3").
  static std::string PreFormatExpression(std::string_view expression);
  /// Each command character ("(", ")" or an operator) is a token; other characters gather into
  /// tokens; spaces vanish, also inside a number.
  static std::vector<std::string> ExpressionToTokens(std::string_view expression);
  /// Marks unary minus as "u": at the start, and after an operator or "(".
  static std::vector<std::string> FixUnaryOperators(std::vector<std::string> tokens);
  /// Postfix order. An unmatched ")" is dropped; an unmatched "(" is left in the output.
  static std::vector<std::string> InfixToRPN(const std::vector<std::string>& tokens);
  /// Evaluates postfix tokens.
  template <class T>
  static bool EvaluateTokens(const std::vector<std::string>& postfix, T& value) {
    if constexpr (IsSupported<T>()) {
      return EvaluatePostfix(postfix, value);
    } else {
      value = T{};
      return false;
    }
  }
  /// One operation on its operands in written order.
  static float Apply(std::span<const float> values, const Operator& oper);
  static double Apply(std::span<const double> values, const Operator& oper);
  static int32_t Apply(std::span<const int32_t> values, const Operator& oper);
  static int64_t Apply(std::span<const int64_t> values, const Operator& oper);
  /// Reads a number: ',' as '.', white space around it and a leading sign allowed; floating types
  /// also take a decimal point, an exponent, "Infinity" and "NaN".
  static bool TryParse(std::string_view text, float& value);
  static bool TryParse(std::string_view text, double& value);
  static bool TryParse(std::string_view text, int32_t& value);
  static bool TryParse(std::string_view text, int64_t& value);

  static bool IsCommand(char character);
  /// A one-character token holding a command character.
  static bool IsCommand(std::string_view token);
  static bool IsOperator(char character);
  /// The table's entry for `character`; character 0 when there is none.
  static Operator CharToOperator(char character);
  /// Whether `top`, the top of the operator stack, goes to the output before `next` is pushed.
  static bool NeedToPop(const std::vector<char>& stack, const Operator& next);

 private:
  template <class T>
  static constexpr bool IsSupported() {
    return std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, int32_t> ||
           std::is_same_v<T, int64_t>;
  }
  static bool EvaluateText(std::string_view expression, float& value);
  static bool EvaluateText(std::string_view expression, double& value);
  static bool EvaluateText(std::string_view expression, int32_t& value);
  static bool EvaluateText(std::string_view expression, int64_t& value);
  static bool EvaluatePostfix(const std::vector<std::string>& postfix, float& value);
  static bool EvaluatePostfix(const std::vector<std::string>& postfix, double& value);
  static bool EvaluatePostfix(const std::vector<std::string>& postfix, int32_t& value);
  static bool EvaluatePostfix(const std::vector<std::string>& postfix, int64_t& value);
};

}  // namespace cf
