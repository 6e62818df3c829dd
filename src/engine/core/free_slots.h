#pragma once

// Tables of slots whose freed slots are used again: objects, routines, tweens.

#include <cstdint>
#include <vector>

namespace cf {

/// A slot of `slots` for a new entry: the last one freed, or else a new empty one at the end.
template <class Entry>
uint32_t TakeSlot(std::vector<Entry>& slots, std::vector<uint32_t>& freeSlots) {
  if (freeSlots.empty()) {
    slots.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
  }
  const uint32_t slot = freeSlots.back();
  freeSlots.pop_back();
  return slot;
}

}  // namespace cf
