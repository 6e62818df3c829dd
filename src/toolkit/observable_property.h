#pragma once

#include <utility>

#include "engine/core/event.h"

namespace cf {

/// A value that tells its subscribers of every write, with the value before and after. The
/// event runs before the value is stored, so a subscriber reading Value() still sees the old one;
/// it runs on every write, also of an equal value.
template <class T>
class ObservableProperty {
 public:
  ObservableProperty() = default;
  explicit ObservableProperty(T initialValue) : value(std::move(initialValue)) {}

  const T& Value() const { return value; }
  void SetValue(T newValue) {
    if (onValueChanged.HasSubscribers()) onValueChanged.Raise(value, newValue);
    value = std::move(newValue);
  }
  operator const T&() const { return value; }

  /// (previous value, new value).
  Event<const T&, const T&> onValueChanged;

 private:
  T value{};
};

}  // namespace cf
