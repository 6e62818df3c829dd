#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

/// Random picks and pops on lists, drawn from the engine's shared generator. Main thread.
namespace cf::Framework::Utils::ListExtension {

/// An element at an index drawn uniformly from the list, taken out of it when `pop` is set.
/// Throws std::out_of_range on an empty list.
template <class T>
T GetRandom(std::vector<T>& list, bool pop = false) {
  if (list.empty()) throw std::out_of_range("list is empty can't return something");
  const int index = Engine::Current().Rand().Range(0, static_cast<int>(list.size()));
  T element = list[static_cast<size_t>(index)];
  if (pop) list.erase(list.begin() + index);
  return element;
}

/// Takes out and returns the first element. Throws std::out_of_range on an empty list.
template <class T>
T Pop(std::vector<T>& list) {
  if (list.empty()) throw std::out_of_range("can't pop since list is empty");
  T element = std::move(list.front());
  list.erase(list.begin());
  return element;
}

}  // namespace cf::Framework::Utils::ListExtension
