#include "engine/core/random.h"

namespace cf {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(engine);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 random bits over [0, 2^24] hits both ends exactly.
  const uint64_t bits = engine() >> 40;
  const float unit = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * unit;
}

}  // namespace cf
