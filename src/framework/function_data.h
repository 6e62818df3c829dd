#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace cf {

/// The shape of a level-scaled formula.
enum class FunctionType : int32_t {
  Constant = 0,     ///< baseValue + value
  Linear = 1,       ///< baseValue + level × value
  Exponential = 2,  ///< baseValue + level ^ value: a power of the level
};

/// A term added every `stepEvery` levels: (formula so far) + (level / stepEvery) × (formula).
struct FunctionStep {
  static void Describe(TypeBuilder<FunctionStep>& type);
  int32_t stepEvery = 0;  ///< Levels a step; 0 or less skips the step.
  std::string formula;    ///< Infix text; may use x, baseValue and value.
};

/// Turns a level into a value through a small formula: a base formula of the shape, plus its
/// steps, written as infix text with the numbers in it, and evaluated in single precision.
class FunctionData final : public Asset {
 public:
  static void Describe(TypeBuilder<FunctionData>& type);

  /// The base formula of `functionType`; throws std::out_of_range for a value outside the
  /// enumeration.
  std::string GetFormula() const;
  /// The base formula with each step wrapped around it, still naming x, baseValue and value.
  std::string GetExpression(int level) const;
  /// The formula's value at `level`; 0 when the text does not evaluate.
  float Evaluate(int level) const;

  FunctionType functionType = FunctionType::Constant;
  float baseValue = 0;  ///< The value at level 0 for the linear and power shapes.
  float value = 0;      ///< The per-level value.
  std::vector<FunctionStep> steps;
};

/// A formula under a name.
struct KeyFunctionData {
  static void Describe(TypeBuilder<KeyFunctionData>& type);
  std::string key;
  Ref<FunctionData> functionData;
};

}  // namespace cf
