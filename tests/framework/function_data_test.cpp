/*
 * Builds level-scaling functions from a shape, two numbers and optional steps, then evaluates them
 * at chosen levels. Evaluation goes through an expression text, so the tests also cover how
 * numbers are written into that text and what happens when it can't be parsed.
 */
#include "framework/function_data.h"

#include <gtest/gtest.h>

#include "framework/register_types.h"

namespace cf {
namespace {

struct FunctionDataTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  FunctionDataTest() { framework::RegisterTypes(engine.Types()); }

  Ref<FunctionData> Make(FunctionType type, float baseValue, float value,
                         std::vector<FunctionStep> steps = {}) {
    Ref<FunctionData> function = engine.Static<Assets>().Create<FunctionData>();
    function->functionType = type;
    function->baseValue = baseValue;
    function->value = value;
    function->steps = std::move(steps);
    return function;
  }
};

TEST_F(FunctionDataTest, ScalesWithTheLevel) {
  const auto linear = Make(FunctionType::Linear, 100, 50);
  const auto stepped = Make(FunctionType::Linear, 100, 50, {{5, "100"}, {0, "1000"}});
  const auto power = Make(FunctionType::Exponential, 10, 2);
  const auto constant = Make(FunctionType::Constant, 7, 0.5f);
  const auto usesNames = Make(FunctionType::Constant, 1, 2, {{2, "x*value+baseValue"}});
  // Linear is baseValue+x*value and Exponential adds x to the power of value: 10+3^2 = 19. A step
  // adds its expression once per whole multiple of its interval: level 12 gives 700 plus 12/5 = 2
  // times 100, so 900, while level 4 gets none. A step with interval 0 adds nothing.
  const struct {
    const FunctionData& function;
    int level;
    float value;
  } cases[] = {{*linear, 3, 250},    {*stepped, 12, 900},
               {*stepped, 4, 300},   {*power, 3, 19},
               {*constant, 0, 7.5f}, {*constant, 40, 7.5f},
               {*linear, -2, 0},     {*usesNames, 4, 3 + 2 * (4 * 2 + 1)}};
  for (const auto& row : cases)
    EXPECT_FLOAT_EQ(row.function.Evaluate(row.level), row.value)
        << row.function.GetExpression(row.level);
  EXPECT_EQ(stepped->GetExpression(12), "(baseValue+x*value)+(2)*(100)");
}

TEST_F(FunctionDataTest, WritesLargeAndSmallNumbersWithoutAnExponent) {
  EXPECT_FLOAT_EQ(Make(FunctionType::Linear, 2e7f, 1)->Evaluate(3), 20'000'003);
  EXPECT_FLOAT_EQ(Make(FunctionType::Constant, 1e-5f, 1)->Evaluate(0), 1.00001f);
  EXPECT_FLOAT_EQ(Make(FunctionType::Constant, -2e7f, 0)->Evaluate(0), -2e7f);
}

TEST_F(FunctionDataTest, RefusesAShapeOutsideTheEnumeration) {
  EXPECT_THROW(Make(static_cast<FunctionType>(3), 1, 1)->Evaluate(1), std::out_of_range);
  // The unclosed bracket turns the whole result into 0; the linear part alone would have given
  // 1+1*1 = 2.
  EXPECT_FLOAT_EQ(Make(FunctionType::Linear, 1, 1, {{1, "("}})->Evaluate(1), 0);
}

}  // namespace
}  // namespace cf
