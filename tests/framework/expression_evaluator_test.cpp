/*
 * Evaluates arithmetic given as text and compares the success flag and the value for several
 * number types. Two tables fix precedence, signs, malformed input and the limits of integers, and
 * a long random run checks that arbitrary text ends without a crash or a hang. Results of a step
 * are carried as text of limited precision, which shows in the expected fractions.
 */
#include "framework/expression_evaluator.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace cf {
namespace {

TEST(ExpressionEvaluator, EvaluatesTheRowsOfItsTable) {
  const struct {
    const char* text;
    bool ok;
    float value;
  } cases[] = {
      {"-2^2", true, -4},           // the power binds before the leading unary minus
      {"2*-3", true, -6},           //
      {"2^-1", true, 0.5f},         // a unary minus pops nothing
      {"1+2^-1", true, 1.5f},       //
      {"(2)-1", true, 1},           // after ")" a minus subtracts
      {"(2)+1", true, 3},           //
      {"--3", true, 3},             //
      {"u5", true, -5},             // a literal u is the unary operator
      {"2^3^2", true, 512},         // the power is right-associative
      {"-7%3", true, -1},           // the remainder keeps the dividend's sign
      {"10/4", true, 2.5f},         //
      {"1/3*3", true, 0.9999999f},  // 1/3 is carried as the text 0.3333333
      {"1,5*2", true, 3},           //
      {"1 2+3", true, 15},          // the space vanishes inside the number
      {"1.5e3", true, 1500},        //
      {"1.5e+3", true, 1500},       //
      {"2*1.5e+3", false, 0},       // the plus splits the number
      {"3-", true, 3},              // the trailing operator is trimmed
      {"3+-", false, 0},            // only the trailing minus goes
      {"(1+2", false, 0},           // the unmatched "(" is left over
      {"1+2)", true, 3},            // the unmatched ")" is dropped
      {"2*(3+4)-5", true, 9},       //
      {"", false, 0},               //
      {"abc", false, 0},            //
      {"1 +", true, 1},             //
      {"+", false, 0},              //
      {"1/0", true, std::numeric_limits<float>::infinity()},
  };
  for (const auto& row : cases) {
    // The odd starting value shows that a failed evaluation writes 0 too, since the value is
    // compared for failing rows as well.
    float value = 123;
    EXPECT_EQ(ExpressionEvaluator::Evaluate(row.text, value), row.ok) << row.text;
    EXPECT_EQ(value, row.value) << row.text;
  }
}

TEST(ExpressionEvaluator, IntegersTruncateAndNeverTrap) {
  // A sum past the maximum wraps, while a power past it stops at the maximum. Division by zero
  // gives 0 and a remainder by zero gives the dividend. The minimum is spelled -2147483647 - 1
  // because 2147483648 alone does not fit an int.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"10/4", 2},
               {"-7/2", -3},
               {"5/0", 0},
               {"5%0", 5},
               {"5%-1", 0},
               {"2147483647+1", -2147483647 - 1},
               {"2^10", 1024},
               {"2^40", 2147483647},
               {"(0-2147483647-1)/-1", -2147483647 - 1},
               {"-(0-2147483647-1)", -2147483647 - 1},
               {"-2147483648", -2147483647 - 1}};
  for (const auto& row : cases) {
    int32_t value = 0;
    EXPECT_TRUE(ExpressionEvaluator::Evaluate(row.text, value)) << row.text;
    EXPECT_EQ(value, row.value) << row.text;
  }
  int64_t big = 0;
  EXPECT_TRUE(ExpressionEvaluator::Evaluate("4000000000*3", big));
  // Both the first operand and the product exceed 32 bits, so this shows that 64-bit integers are
  // used throughout.
  EXPECT_EQ(big, 12'000'000'000);
  int32_t fraction = 7;
  // An integer target does not accept a fractional literal, even though 1.5*2 is whole.
  EXPECT_FALSE(ExpressionEvaluator::Evaluate("1.5*2", fraction));
  EXPECT_EQ(fraction, 0);
  double precise = 0;
  EXPECT_TRUE(ExpressionEvaluator::Evaluate("1/3*3", precise));
  EXPECT_DOUBLE_EQ(precise, 0.999999999999999);  // 15 digits carried
  unsigned char other = 9;
  // A type without support is refused, even for an expression that is valid.
  EXPECT_FALSE(ExpressionEvaluator::Evaluate("1+1", other));
}

TEST(ExpressionEvaluator, RandomAndMutatedTextsNeverCrashOrHang) {
  const std::string alphabet = "0123456789+-*/%^u().,eE xInfinityNaN";
  const std::vector<std::string> valid = {"-2^2",  "1/3*3",   "(1+2)*3-4^2",
                                          "2^-1",  "10%3-u4", "((1))+(((2)))",
                                          "1.5e3", "1,5*2",   "7^0.5"};
  // A fixed seed repeats the same texts on each run, so a failure can be reproduced.
  std::mt19937 random(20240601);
  auto pick = [&](size_t count) {
    return std::uniform_int_distribution<size_t>(0, count - 1)(random);
  };
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    // Even rounds build pure noise. Odd rounds damage a valid expression, which gets deeper into
    // the evaluator.
    if (round % 2 == 0) {
      const size_t length = pick(40);
      for (size_t i = 0; i < length; ++i) text += alphabet[pick(alphabet.size())];
    } else {
      text = valid[pick(valid.size())];
      // pick(6) gives 0 to 5 and the loop includes 0, so there are one to six edits.
      for (int edits = static_cast<int>(pick(6)); edits >= 0; --edits) {
        // The + 1 allows a position at the very end and keeps the count above zero when the text
        // has become empty, as pick(0) would wrap around.
        const size_t at = pick(text.size() + 1);
        switch (pick(3)) {
          case 0:
            text.insert(text.begin() + static_cast<long>(at), alphabet[pick(alphabet.size())]);
            break;
          case 1:
            if (at < text.size()) text.erase(at, 1);
            break;
          default:
            // For "2^-1" and position 2 this gives "2^2^-1".
            text.insert(at, text.substr(0, at));
            break;  // repeats a prefix
        }
      }
    }
    for (int i = 0; i < round % 7; ++i) text = "(" + text;  // deep, unmatched nesting
    float asFloat = 0;
    int64_t asLong = 0;
    double asDouble = 0;
    // The results are ignored here: returning at all is what is tested.
    ExpressionEvaluator::Evaluate(text, asFloat);
    ExpressionEvaluator::Evaluate(text, asLong);
    ExpressionEvaluator::Evaluate(text, asDouble);
  }
  // 5000 balanced levels check that depth alone neither fails nor exhausts the stack.
  float deep = 0;
  EXPECT_TRUE(
      ExpressionEvaluator::Evaluate(std::string(5000, '(') + "1" + std::string(5000, ')'), deep));
  EXPECT_EQ(deep, 1);
}

}  // namespace
}  // namespace cf
