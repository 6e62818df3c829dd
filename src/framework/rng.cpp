/*
 * Stores a run of random floats drawn from a seed and reads it in a circle, wrapping the index on
 * each read because `index` is a public field that may hold any number.
 */
#include "framework/rng.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"

namespace cf {

namespace {
// The second modulo handles negatives: for -1 with 5 values, -1 % 5 is -1, plus 5 is 4, and 4 % 5
// is 4.
int32_t Wrapped(int64_t value, size_t count) {
  if (count == 0) throw std::logic_error("the random sequence has no values: call Init first");
  const auto n = static_cast<int64_t>(count);
  return static_cast<int32_t>(((value % n) + n) % n);
}
}  // namespace

void RNG::Describe(TypeBuilder<RNG>& type) {
  type.Named("Framework.Utils.RNG")
      .Field("randomList", &RNG::randomList)
      .Field("index", &RNG::index);
}

void RNG::Init(int32_t iterations, int32_t initialState) {
  Random& random = Engine::Current().Rand();
  random.Seed(static_cast<uint32_t>(initialState));
  index = 0;
  randomList.clear();
  for (int32_t i = 0; i < iterations; ++i) randomList.push_back(random.Value());
}

int32_t RNG::GetNextRange(int32_t min, int32_t max) {
  index = Wrapped(index, randomList.size());
  const float value = randomList[static_cast<size_t>(index)];
  index = Wrapped(int64_t{index} + 1, randomList.size());
  // With min 2, max 6 and a value of 0.9, 3.6 truncates to 3 and gives 5; a value of exactly 1
  // gives max itself.
  return min + static_cast<int32_t>(std::trunc(value * static_cast<float>(max - min)));
}

void RNG::State(int32_t value) { index = Wrapped(value, randomList.size()); }

}  // namespace cf
