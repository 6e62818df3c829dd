#pragma once

#include <cstdint>
#include <random>

namespace cf {

/// A pseudo-random generator that callers make and hand around, unlike the engine's shared one
/// (`engine.Rand()`). One made without a seed is seeded from the engine's wall clock, so two made
/// in the same millisecond draw alike. Tests derive from it to script the draws.
class Generator {
 public:
  Generator();
  explicit Generator(uint64_t seed) : engine(seed) {}
  virtual ~Generator() = default;

  /// An integer in [min, max); min when the range is empty.
  virtual int Next(int min, int max);
  /// A number in [0, 1).
  virtual double NextDouble();

 private:
  std::mt19937_64 engine;
};

}  // namespace cf
