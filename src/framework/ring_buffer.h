#pragma once

#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace cf {

/// A fixed ring of `capacity` slots with a cursor that starts at slot 0 and steps one slot at a
/// time, wrapping at the end.
template <class T>
class RingBuffer {
  static_assert(!std::is_same_v<T, bool>, "slots are handed out by reference");

 public:
  /// Throws std::invalid_argument for a capacity below 1.
  explicit RingBuffer(int32_t capacity) {
    if (capacity < 1) throw std::invalid_argument("a ring buffer needs at least one slot");
    array.resize(static_cast<size_t>(capacity));
  }

  int32_t Capacity() const { return static_cast<int32_t>(array.size()); }
  int32_t Index() const { return index; }

  /// The slot at the cursor.
  const T& Get() const { return array[static_cast<size_t>(index)]; }
  void Set(T value) { array[static_cast<size_t>(index)] = std::move(value); }
  /// The slot after slot `i`: slot GetIndex(i).
  const T& GetAt(int32_t i) const { return array[static_cast<size_t>(GetIndex(i))]; }
  void SetAt(T value, int32_t i) { array[static_cast<size_t>(GetIndex(i))] = std::move(value); }
  const T& GetFirst() const { return array.front(); }
  /// Moves the cursor one slot on.
  void GoToNext() { index = GetIndex(index); }
  void Reset() { index = 0; }
  /// (i + 1) modulo the capacity, in [0, capacity) for any i.
  int32_t GetIndex(int32_t i) const {
    const int64_t n = Capacity();
    return static_cast<int32_t>((((int64_t{i} + 1) % n) + n) % n);
  }

 private:
  std::vector<T> array;
  int32_t index = 0;
};

}  // namespace cf
