/*
 * Checks each easing curve at its two ends, a selection of them half way, and the names under
 * which content refers to them. The loop and the name count both run up to one constant holding
 * the last enumerator.
 */
#include "engine/core/easing.h"

#include <gtest/gtest.h>

#include "engine/core/reflection.h"

namespace cf {
namespace {

// Has to stay the last enumerator, with the values counting up from 0 without gaps: the loop casts
// every integer up to it, and the number of names is compared with it.
constexpr Ease kLastEase = Ease::InOutBounce;

TEST(Ease, MatchesTheStandardCurvesHalfway) {
  // Halfway values worked out by hand from each curve's formula.
  const struct {
    Ease ease;
    float half;
  } cases[] = {
      {Ease::Linear, 0.5f},          {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
      {Ease::InOutCubic, 0.5f},      {Ease::InCubic, 0.125f},      {Ease::OutQuint, 1 - 1 / 32.0f},
      {Ease::InExpo, 1 / 32.0f},     {Ease::InCirc, 0.1339746f},   {Ease::OutCirc, 0.8660254f},
      {Ease::OutSine, 0.7071068f},   {Ease::InOutSine, 0.5f},      {Ease::OutBack, 1.0876975f},
      {Ease::OutElastic, 1.015625f}, {Ease::OutBounce, 0.765625f}, {Ease::InBounce, 0.234375f},
  };
  for (auto [ease, half] : cases) EXPECT_NEAR(Evaluate(ease, 0.5f), half, 1e-5f) << int(ease);
}

TEST(Ease, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (int i = 0; i <= int(kLastEase); ++i) {
    const auto ease = static_cast<Ease>(i);
    // Exact on purpose of landing: the plain exponential formula would leave 2^-10 at the start
    // instead of 0.
    EXPECT_EQ(Evaluate(ease, 0), 0.0f) << i;
    EXPECT_EQ(Evaluate(ease, 1), 1.0f) << i;
    EXPECT_EQ(Evaluate(ease, -3), 0.0f) << i;  // progress outside [0, 1] is clamped
    EXPECT_EQ(Evaluate(ease, 7), 1.0f) << i;
  }
}

TEST(Ease, ContentNamesEveryValue) {
  TypeRegistry types;
  DescribeEase(types);
  const EnumInfo* names = types.FindEnum(typeid(Ease));
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->FullName(), "Engine.Ease");
  EXPECT_EQ(names->Values().size(), size_t(kLastEase) + 1);
  EXPECT_EQ(names->ValueOf("OutCirc"), int64_t(Ease::OutCirc));
  EXPECT_EQ(*names->NameOf(int64_t(Ease::InOutBounce)), "InOutBounce");
}

}  // namespace
}  // namespace cf
