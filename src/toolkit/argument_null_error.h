#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace cf {

/// Thrown when a required argument (a callback, a routine) is missing. `parameter` names it.
class ArgumentNullError : public std::invalid_argument {
 public:
  explicit ArgumentNullError(std::string parameterName)
      : std::invalid_argument(parameterName + " must not be empty"),
        parameter(std::move(parameterName)) {}

  std::string parameter;
};

}  // namespace cf
