#pragma once

#include <cstdint>
#include <random>

namespace cf {

/// The engine's shared pseudo-random generator. The same seed gives the same game.
class Random {
 public:
  explicit Random(uint64_t seed) : engine(seed) {}

  void Seed(uint64_t seed) { engine.seed(seed); }
  /// An integer in [min, max); min when the range is empty.
  int Range(int min, int max);
  /// A float in [min, max], both ends included.
  float Range(float min, float max);
  /// A float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine;
};

}  // namespace cf
