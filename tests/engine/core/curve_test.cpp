/*
 * Evaluates animation curves and colour gradients at chosen times and passes them through their
 * JSON codecs. Two helpers parse a text and hand the node to the codec, so tests can compare the
 * result with keys built in code. Curve keys are time, value, incoming slope and outgoing slope;
 * the short form gives only time and value, and reading derives the slopes.
 */
#include "engine/core/curve.h"

#include <gtest/gtest.h>

namespace cf {
namespace {

TEST(AnimationCurve, HoldsItsEndValuesOutsideItsKeys) {
  const AnimationCurve rise = AnimationCurve::Linear(1, 10, 3, 30);
  EXPECT_EQ(rise.Evaluate(-5), 10);
  EXPECT_EQ(rise.Evaluate(1), 10);
  // 1.5 of the 2 units between the keys, so 10 + 20 · 0.75 = 25.
  EXPECT_FLOAT_EQ(rise.Evaluate(2.5f), 25);
  EXPECT_EQ(rise.Evaluate(3), 30);
  EXPECT_EQ(rise.Evaluate(99), 30);
  // A curve without keys has no end value to hold and reads as 0.
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
  EXPECT_EQ(AnimationCurve::Constant(0, 1, 4).Evaluate(0.3f), 4);
}

TEST(AnimationCurve, FollowsItsTangentsBetweenKeys) {
  // Flat ends make the smooth step 3s² - 2s³.
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 1);
  // Time 0.5 of 2 is s = 0.25, so 3/16 - 2/64 = 0.15625.
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.15625f);
  EXPECT_FLOAT_EQ(ease.Evaluate(1), 0.5f);
  // Leaving 0 at slope 4 toward a flat 0 bulges to s(1 - s)² · 4 = 0.5 halfway.
  const AnimationCurve bump({{1, 0, 0, 0}, {0, 0, 0, 4}});
  EXPECT_EQ(bump.Keys().front().time, 0);  // sorted
  EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.5f);
}

TEST(AnimationCurve, AddsKeysInTimeOrderAndReplacesOneAtTheSameTime) {
  AnimationCurve curve;
  // AddKey returns the index where the key ended up. Adding time 0 moves the key at 2 along, and a
  // second key at time 1 takes over index 1 instead of growing the list.
  EXPECT_EQ(curve.AddKey({2, 20}), 0u);
  EXPECT_EQ(curve.AddKey({0, 0}), 0u);
  EXPECT_EQ(curve.AddKey({1, 10}), 1u);
  EXPECT_EQ(curve.AddKey({1, 15}), 1u);
  ASSERT_EQ(curve.Keys().size(), 3u);
  EXPECT_EQ(curve.Keys()[1].value, 15);
  EXPECT_EQ(curve.Keys()[2].time, 2);
}

// An empty registry is enough, as a curve refers to no described types. A ContentError from the
// codec passes through to the caller.
AnimationCurve ReadCurve(std::string_view text) {
  TypeRegistry types;
  ReadContext context(types);
  AnimationCurve curve;
  ValueCodec<AnimationCurve>::Read(curve, *JSONNode::Parse(text), context);
  return curve;
}

TEST(AnimationCurve, ReadsTheLongFormAndTheShortFormWithSmoothTangents) {
  const AnimationCurve full = ReadCurve(R"({"keys": [[0, 1, 0, 2], [4, 3, -1, 0]]})");
  EXPECT_EQ(full, AnimationCurve({{0, 1, 0, 2}, {4, 3, -1, 0}}));

  const AnimationCurve hill = ReadCurve("[[0, 0], [1, 2], [3, 0], [4, 4]]");
  // Inner slopes run between the two neighbours: at time 3 that is (4 - 2) / (4 - 1) = 2/3, at
  // time 1 it is 0. The end keys take the slope of their only segment, 2 at the start and 4 at the
  // end.
  const std::vector<Keyframe> smooth{
      {0, 0, 2, 2}, {1, 2, 0, 0}, {3, 0, 2 / 3.0f, 2 / 3.0f}, {4, 4, 4, 4}};
  EXPECT_EQ(hill, AnimationCurve(smooth));
  EXPECT_FLOAT_EQ(ReadCurve("[[0, 0], [2, 4]]").Evaluate(0.5f), 1);  // two keys: a line
  // A single key has no neighbour to slope toward, so it is flat.
  EXPECT_EQ(ReadCurve("[[5, 7]]").Keys()[0], (Keyframe{5, 7, 0, 0}));
}

TEST(AnimationCurve, WritesTheLongFormThatReadsBack) {
  // 0.1f has no exact binary form, so the comparison after reading holds only if the written
  // digits lead back to the same float.
  const AnimationCurve curve({{0, 1, 0.5f, 2}, {1.25f, -3, 0, 0.1f}});
  WriteContext context;
  const JSONPtr written = ValueCodec<AnimationCurve>::Write(curve, context);
  ASSERT_TRUE(written->IsObject());
  EXPECT_EQ((*written)["keys"].Count(), 2u);
  EXPECT_EQ((*written)["keys"][1].Count(), 4u);
  EXPECT_EQ(ReadCurve(written->ToString()), curve);
}

TEST(AnimationCurve, RefusesMisshapenContent) {
  // Keys in content must have strictly rising times, although the constructor sorts the keys it is
  // given; out-of-order text is refused instead of repaired.
  for (const char* text : {
           R"("up")",
           R"({"keys": [[0, 1, 0]]})",                // a long key needs four numbers
           R"({"keys": [[0, 1, 0, 0]], "wrap": 1})",  // no such field
           R"({"frames": []})",
           "[[0, 1, 2]]",       // a short key is two numbers
           "[[0, 1], [0, 2]]",  // time must go forward
           "[[1, 1], [0, 2]]",
           R"([[0, "one"]])",
       })
    EXPECT_THROW(ReadCurve(text), ContentError) << text;
}

TEST(Gradient, BlendsLinearlyAndHoldsItsEndColours) {
  // Given in reverse order, so the results also depend on sorting. Time 0.75 is half way between
  // the keys, and alpha blends along with the colour.
  const Gradient glow({{1, {0, 0, 1, 1}}, {0.5f, {1, 0, 0, 0}}});
  EXPECT_EQ(glow.Evaluate(0), glm::vec4(1, 0, 0, 0));
  EXPECT_EQ(glow.Evaluate(0.75f), glm::vec4(0.5f, 0, 0.5f, 0.5f));
  EXPECT_EQ(glow.Evaluate(2), glm::vec4(0, 0, 1, 1));
  // A gradient without keys is opaque white, unlike an empty curve, which is 0.
  EXPECT_EQ(Gradient().Evaluate(0.5f), glm::vec4(1));
  EXPECT_EQ(Gradient::Blend(glm::vec4(0), glm::vec4(1)).Evaluate(0.25f), glm::vec4(0.25f));
}

Gradient ReadGradient(std::string_view text) {
  TypeRegistry types;
  ReadContext context(types);
  Gradient gradient;
  ValueCodec<Gradient>::Read(gradient, *JSONNode::Parse(text), context);
  return gradient;
}

TEST(Gradient, ReadsAndWritesItsKeysAndRefusesTimesOutside0To1) {
  // Five numbers make a key: the time, then the four colour components.
  const Gradient read = ReadGradient(R"({"keys": [[0, 1, 0.5, 0, 1], [1, 0, 0, 0, 0]]})");
  EXPECT_EQ(read, Gradient({{0, {1, 0.5f, 0, 1}}, {1, glm::vec4(0)}}));
  WriteContext context;
  EXPECT_EQ(ReadGradient(ValueCodec<Gradient>::Write(read, context)->ToString()), read);
  EXPECT_THROW(ReadGradient(R"({"keys": [[1.5, 1, 1, 1, 1]]})"), ContentError);
  EXPECT_THROW(ReadGradient(R"({"keys": [[0, 1, 1, 1]]})"), ContentError);
  // Gradients have no short form; the list has to sit under "keys".
  EXPECT_THROW(ReadGradient("[[0, 1, 1, 1, 1]]"), ContentError);
}

// A record with one field of each kind, used to reach both codecs through the described fields.
struct Heat {
  static void Describe(TypeBuilder<Heat>& type) {
    type.Named("Test.Heat").Field("rise", &Heat::rise).Field("glow", &Heat::glow);
  }
  AnimationCurve rise;
  Gradient glow;
};

TEST(AnimationCurve, ReadsAsAReflectedField) {
  TypeRegistry types;
  ReadContext context(types);
  Heat heat;
  // The registry is asked for the type without an earlier registration, so Get has to describe it
  // on demand.
  ReadRecordFields(types.Get<Heat>(), &heat,
                   *JSONNode::Parse(R"({"rise": [[0, 0], [1, 5]], "glow": {"keys": []}})"),
                   context);
  EXPECT_FLOAT_EQ(heat.rise.Evaluate(0.5f), 2.5f);
  // An empty list of keys is valid content and leaves the gradient without keys.
  EXPECT_TRUE(heat.glow.Keys().empty());
}

}  // namespace
}  // namespace cf
