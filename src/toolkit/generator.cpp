/*
 * Draws pseudo-random numbers from a 64-bit Mersenne Twister, seeded from the clock in
 * milliseconds unless a seed is given.
 */
#include "toolkit/generator.h"

#include <chrono>

#include "engine/core/engine.h"

namespace cf {

namespace {
uint64_t ClockSeed() {
  if (Engine* engine = Engine::TryCurrent())
    return static_cast<uint64_t>(engine->Time().UnixMilliseconds());
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}
}  // namespace

Generator::Generator() : engine(ClockSeed()) {}

int Generator::Next(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both bounds, hence max - 1: Next(0, 3) draws 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, max - 1)(engine);
}

double Generator::NextDouble() {
  // 53 random bits: every value is a multiple of 2^-53 below 1.
  return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

}  // namespace cf
