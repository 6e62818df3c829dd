/*
 * Builds a formula as text, puts the numbers into it and has it evaluated. GetFormula gives the
 * base shape, GetExpression wraps the steps around it, and Evaluate replaces the names x,
 * baseValue and value before handing the text on.
 */
#include "framework/function_data.h"

#include <fmt/format.h>

#include <stdexcept>

#include "framework/expression_evaluator.h"
#include "framework/number_text.h"

namespace cf {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched word
  // is not replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

/// Numbers go into the text in fixed notation: an exponent's sign would split the number.
std::string NumberInFormula(float number) { return NumberText::Fixed(number, 7); }

}  // namespace

void FunctionStep::Describe(TypeBuilder<FunctionStep>& type) {
  type.Named("Framework.Data.FunctionStep")
      .Field("stepEvery", &FunctionStep::stepEvery)
      .Field("formula", &FunctionStep::formula);
}

void FunctionData::Describe(TypeBuilder<FunctionData>& type) {
  type.Named("Framework.Data.FunctionData")
      .Base<Asset>()
      .Field("functionType", &FunctionData::functionType)
      .Field("baseValue", &FunctionData::baseValue)
      .Field("value", &FunctionData::value)
      .Field("steps", &FunctionData::steps);
}

void KeyFunctionData::Describe(TypeBuilder<KeyFunctionData>& type) {
  type.Named("Framework.Data.KeyFunctionData")
      .Field("key", &KeyFunctionData::key)
      .Field("functionData", &KeyFunctionData::functionData);
}

std::string FunctionData::GetFormula() const {
  switch (functionType) {
    case FunctionType::Constant:
      return "baseValue+value";
    case FunctionType::Linear:
      return "baseValue+x*value";
    case FunctionType::Exponential:
      return "baseValue+x^value";
  }
  throw std::out_of_range(fmt::format("functionType {} of {} is no FunctionType",
                                      static_cast<int32_t>(functionType), Path()));
}

std::string FunctionData::GetExpression(int level) const {
  std::string expression = GetFormula();
  for (const FunctionStep& step : steps) {
    // Also keeps the division below from dividing by zero.
    if (step.stepEvery <= 0) continue;
    // The division is a whole-number one: Linear at level 7 with a step every 3 levels and the
    // formula "value" gives "(baseValue+x*value)+(2)*(value)". The brackets keep each part whole
    // whatever operators it holds.
    expression = fmt::format("({})+({})*({})", expression, level / step.stepEvery, step.formula);
  }
  return expression;
}

float FunctionData::Evaluate(int level) const {
  std::string expression = GetExpression(level);
  if (expression.empty()) return 0;
  ReplaceAll(expression, "x", fmt::format("{}", level));
  // Matching is case-sensitive, so the search for "value" does not hit the end of "baseValue".
  ReplaceAll(expression, "baseValue", NumberInFormula(baseValue));
  ReplaceAll(expression, "value", NumberInFormula(value));
  float result = 0;
  ExpressionEvaluator::Evaluate(expression, result);
  return result;
}

}  // namespace cf
