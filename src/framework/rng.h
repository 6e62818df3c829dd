#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/reflection.h"

namespace cf {

/// A reproducible sequence of draws: Init fills a list of floats in [0, 1] from a seed, and the
/// draws walk the list round and round. Main thread: Init reseeds the engine's shared
/// generator.
struct RNG {
  static void Describe(TypeBuilder<RNG>& type);

  /// Seeds the engine's generator with `initialState` and draws `iterations` floats.
  void Init(int32_t iterations, int32_t initialState);
  /// min + the next value × (max - min), truncated toward zero; the walk wraps. Throws
  /// std::logic_error when there are no values (before Init, or after Init of none).
  int32_t GetNextRange(int32_t min, int32_t max);
  /// Moves the walk to `value` modulo the count of values, wrapped into range for a negative
  /// value. Throws std::logic_error when there are no values.
  void State(int32_t value);

  std::vector<float> randomList;
  int32_t index = 0;
};

}  // namespace cf
