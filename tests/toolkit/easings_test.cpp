/*
 * Checks two sets of easing curves at points that can be worked out by hand, then the value
 * helpers built around them. The counting helper runs as a routine over frames: it hands each
 * value to a callback and at the end calls a second one. Its tests step the engine by known times
 * to predict which values arrive. The rest covers geometry, hex text, random vectors and pictures
 * made from bytes.
 */
#include "toolkit/easings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/world.h"
#include "toolkit/argument_null_error.h"
#include "toolkit/interpolation.h"
#include "toolkit/value_extension.h"

namespace cf {
namespace {

using Easings::EasingFunctions;
using Interpolation::Type;

TEST(Easings, CurvesHitTheirKnownValues) {
  // Values follow from the formulas: CubicEaseInOut at 0.25 is 4 * 0.25³ = 0.0625,
  // ExponentialEaseIn at 0.5 is 2 to the power of -5, and BounceEaseOut ends its first arc at 4/11
  // with a full 1.
  const struct {
    EasingFunctions function;
    float t, value;
  } cases[] = {
      {EasingFunctions::Linear, 0.5f, 0.5f},
      {static_cast<EasingFunctions>(31), 0.3f, 0.3f},  // no such curve: t itself
      {static_cast<EasingFunctions>(-1), 0.3f, 0.3f},
      {EasingFunctions::QuadraticEaseOut, 0.5f, 0.75f},
      {EasingFunctions::CubicEaseInOut, 0.25f, 0.0625f},
      {EasingFunctions::QuarticEaseOut, 0.5f, 0.9375f},
      {EasingFunctions::SineEaseIn, 0.5f, 1 - std::sqrt(0.5f)},
      {EasingFunctions::CircularEaseOut, 0.5f, std::sqrt(0.75f)},
      {EasingFunctions::ExponentialEaseIn, 0.5f, 1 / 32.0f},
      {EasingFunctions::ElasticEaseOut, 0, 0},
      {EasingFunctions::ElasticEaseIn, 1, 1},
      {EasingFunctions::BackEaseIn, 0.5f, 0.125f - 0.5f},  // p³ - p sin(p π): it backs off
      {EasingFunctions::BackEaseOut, 1, 1},
      {EasingFunctions::BounceEaseOut, 1, 1},
      {EasingFunctions::BounceEaseOut, 4 / 11.0f, 1},
      {EasingFunctions::BounceEaseOut, 6 / 11.0f, 0.7f},  // the second arc, at its low point
      {EasingFunctions::BounceEaseIn, 0, 0},
      {EasingFunctions::BounceEaseInOut, 0.5f, 0.5f},
  };
  for (const auto& [function, t, value] : cases)
    EXPECT_NEAR(Easings::Interpolate(t, function), value, 1e-5f) << static_cast<int>(function);
}

TEST(Interpolation, CurvesHitTheirKnownValues) {
  // Not every curve rises from 0 to 1: SwingIn falls from 1 to 0, and BounceOut is at 1 by 0.17
  // and drops to 0.74 at 0.34. A number without a curve gives back t.
  const struct {
    Type type;
    float t, value;
  } cases[] = {
      {Type::SwingIn, 0, 1},
      {Type::SwingIn, 1, 0},
      {Type::CircleOut, 0, 0},
      {Type::CircleOut, 1, 1},
      {Type::CircleOut, 0.5f, std::sqrt(0.75f)},
      {Type::BounceOut, 0, 0},
      {Type::BounceOut, 0.17f, 1},
      {Type::BounceOut, 0.34f, 0.74f},
      {Type::BounceOut, 0.9f, 1},
      {Type::Sin, 1, 1},
      {Type::SinOut, 1, 1},
      {Type::Smooth, 1, 1},
      {Type::Smoother, 0.5f, 0.5f},
      {Type::Exp10Out, 1, 1},
      {Type::Exp10Out, 0, 0},
      {Type::Swing4Out, 0, 0},
      {Type::Circle, 0.5f, 0.5f},
      {static_cast<Type>(18), 0.4f, 0.4f},
  };
  for (const auto& [type, t, value] : cases)
    EXPECT_NEAR(Interpolation::Interpolate(type, t), value, 1e-5f) << static_cast<int>(type);
  // SwingOut with a free rate overshoots by more as the rate grows.
  EXPECT_GT(Interpolation::SwingOut(0.8f, 8), Interpolation::SwingOut(0.8f, 2));
  // One second of two is a blend of 0.5, so 10 to 20 gives 15. Five seconds would be a blend of
  // 2.5 and overshoot without the limit.
  const Interpolation::InterpolationParam param{.duration = 2, .type = Type::Lin};
  EXPECT_FLOAT_EQ(Interpolation::Interpolate(param, 1), 0.5f);
  EXPECT_FLOAT_EQ(Interpolation::Lerp(1, 10, 20, param), 15);
  EXPECT_FLOAT_EQ(Interpolation::Lerp(5, 10, 20, param), 20);  // the blend is held at 1
}

struct ValueExtensionTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
};

TEST_F(ValueExtensionTest, CountingToAnIntegerNeverPassesItAndEndsOnIt) {
  std::vector<int> values;
  bool finished = false;
  // The second callback reads the last value handed out, so it also proves that the target arrives
  // before the end is told.
  ValueExtension::IncrementTo(
      0, 10, 1, [&](int value) { values.push_back(value); },
      [&] { finished = values.back() == 10; });
  EXPECT_TRUE(values.empty());  // the routine starts at the next update
  // 70 frames are about 1.17 s, enough for the second that the count takes.
  engine.StepFrames(70);
  // A value comes with each frame even when the integer has not changed: there are only 11
  // different ones from 0 to 10.
  ASSERT_GT(values.size(), 50u);
  EXPECT_EQ(values.front(), 0);
  EXPECT_EQ(values.back(), 10);
  // Never falling and ending on 10 together mean that no value went above the target.
  for (size_t i = 1; i < values.size(); ++i) EXPECT_LE(values[i - 1], values[i]);
  EXPECT_TRUE(finished);
}

TEST_F(ValueExtensionTest, CountingOverNoTimeHandsTheTargetAtOnce) {
  std::vector<glm::vec3> values;
  int finished = 0;
  // With no duration the start value is never handed out, only the target, and the end is told
  // once.
  ValueExtension::IncrementTo(
      glm::vec3(1), glm::vec3(3), 0, [&](glm::vec3 value) { values.push_back(value); },
      [&] { ++finished; });
  engine.StepFrames(3);
  EXPECT_EQ(values, std::vector<glm::vec3>{glm::vec3(3)});
  EXPECT_EQ(finished, 1);
  // The value callback is required, and its absence is reported by the call itself, not by a later
  // frame. The callback for the end may be empty, as the next test shows.
  EXPECT_THROW(ValueExtension::IncrementTo(0.0f, 1.0f, 1, {}), ArgumentNullError);
}

TEST_F(ValueExtensionTest, CountingFollowsTheEasingInRealTime) {
  std::vector<float> values;
  engine.Time().SetTimeScale(0);  // real time goes on
  ValueExtension::IncrementTo(
      0.0f, 100.0f, 1, [&](float value) { values.push_back(value); }, {},
      EasingFunctions::QuadraticEaseIn);
  engine.StepFrames(1);
  // The frame before hands out the first value, so 30 more make 31. Half of the second has passed
  // by then, and the quadratic curve gives 0.5² * 100 = 25.
  engine.StepFrames(30, 1.0 / 60);  // half a second later
  ASSERT_EQ(values.size(), 31u);
  EXPECT_NEAR(values.back(), 25, 0.5f);
}

// The rectangle helpers accept this local type, so they rely on its members x, y, width and height
// and not on a rectangle class of the engine.
struct Box {
  float x, y, width, height;
  friend bool operator==(const Box&, const Box&) = default;
};

TEST_F(ValueExtensionTest, SmallHelpers) {
  // Rounds up and not to the nearest: 5 becomes 8 although 4 is closer. A power of two stays as it
  // is, and 0 gives 1.
  EXPECT_EQ(ValueExtension::GetClosestPowerOf2(5), 8);
  EXPECT_EQ(ValueExtension::GetClosestPowerOf2(8), 8);
  EXPECT_EQ(ValueExtension::GetClosestPowerOf2(0), 1);
  // Padding applies to every side: the corner moves by 2 and each length grows by 4.
  EXPECT_EQ(ValueExtension::WithPadding(Box{0, 0, 10, 10}, 2), (Box{-2, -2, 14, 14}));
  // Scaling keeps the centre: the sides shrink to 5, so the corner moves in by (10 - 5) / 2 = 2.5.
  EXPECT_EQ(ValueExtension::Rescaled(Box{0, 0, 10, 10}, 0.5f), (Box{2.5f, 2.5f, 5, 5}));
  // Pairs of hex digits in either case, parted by dashes. No text gives no bytes, and a pair cut
  // in half is refused.
  EXPECT_EQ(ValueExtension::ToByteArray("0A-ff-10"), (std::vector<uint8_t>{0x0A, 0xFF, 0x10}));
  EXPECT_TRUE(ValueExtension::ToByteArray("").empty());
  EXPECT_THROW(ValueExtension::ToByteArray("0A-F"), std::invalid_argument);
  // Angles are in degrees, and a positive one turns from the x axis towards the y axis.
  const glm::vec2 turned = ValueExtension::Rotate({1, 0}, 90);
  EXPECT_NEAR(turned.x, 0, 1e-6f);
  EXPECT_NEAR(turned.y, 1, 1e-6f);
  EXPECT_NEAR(ValueExtension::DegreeToVector2(180).x, -1, 1e-6f);
  EXPECT_TRUE(ValueExtension::AlmostEqual(1, 1.05f, 0.1f));
  for (int i = 0; i < 50; ++i) {
    // Each bound limits one axis to both sides of zero, and its sign does not matter. The vector
    // passed first does not shift the result, or the values would lie near 100.
    const glm::vec2 drawn = ValueExtension::Random({100, 100}, -2, 0.5f);
    EXPECT_LE(std::fabs(drawn.x), 2);
    EXPECT_LE(std::fabs(drawn.y), 0.5f);
  }
}

TEST_F(ValueExtensionTest, PictureBytesBecomeTexturesAndSpritesOfThePicturesSize) {
  const std::vector<uint8_t> png = Texture2D(3, 5).EncodeToPNG();
  // The size of the picture wins over the 16 by 16 asked for. The asked size counts only when the
  // bytes are no picture, as with `junk` below.
  const Ref<Texture2D> texture = ValueExtension::ToTexture2D(png, 16, 16);
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->Height(), 5);
  const std::vector<uint8_t> junk{1, 2, 3};
  const Ref<Texture2D> empty = ValueExtension::ToTexture2D(junk, 4, 2);
  EXPECT_EQ(empty->Width(), 4);
  EXPECT_EQ(empty->Height(), 2);

  // Each side is limited separately: the width of 16 is cut to 3, while the height of 4 fits into
  // 5 and stays.
  const Ref<Sprite> sprite = ValueExtension::ToSprite(png, 16, 4);
  EXPECT_EQ(sprite->GetRect().width, 3);  // cut to the picture
  EXPECT_EQ(sprite->GetRect().height, 4);
  EXPECT_EQ(sprite->Pivot(), glm::vec2(0.5f, 0.5f));
}

}  // namespace
}  // namespace cf
