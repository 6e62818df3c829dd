#pragma once

#include <string>
#include <utility>

namespace cf {

/// A named value.
template <class T>
struct CustomField {
  CustomField(std::string key, T value) : key(std::move(key)), value(std::move(value)) {}
  std::string key;
  T value;
};

}  // namespace cf
