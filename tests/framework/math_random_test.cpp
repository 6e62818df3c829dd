/*
 * Exercises small helpers that mostly stand alone: rounding, signs, facing, layer masks, list
 * picks, random ranges, seeded sequences, a ring buffer, scene references and type lookup. The
 * fixture supplies an engine with the framework types registered. Where a result is random, the
 * tests check bounds, membership or repetition instead of a fixed value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "framework/list_extension.h"
#include "framework/math_utils.h"
#include "framework/range_value.h"
#include "framework/raycast_helper.h"
#include "framework/reflection_helper.h"
#include "framework/register_types.h"
#include "framework/ring_buffer.h"
#include "framework/rng.h"
#include "framework/scene_reference.h"

namespace cf {
namespace {

struct MathRandomTest : ::testing::Test {
  Engine engine{{.echoLog = false}};

  MathRandomTest() { framework::RegisterTypes(engine.Types()); }
};

TEST_F(MathRandomTest, RoundsTowardZeroAndSignsDivideByTheMagnitude) {
  // Digits past the wanted decimals are cut, not rounded: 1.239 becomes 1.23 and -2.5 becomes -2.
  // The 0.29 row guards against 0.29 * 100 landing just under 29 and being cut to 0.28. A negative
  // count of decimals acts as 0, and a very large one leaves the value as it is.
  const struct {
    float v;
    int decimals;
    float rounded;
  } rounds[] = {{1.239f, 2, 1.23f}, {-1.239f, 2, -1.23f}, {0.29f, 2, 0.29f}, {2.5f, 0, 2},
                {-2.5f, 0, -2},     {7.77f, -1, 7},       {1.5f, 12, 1.5f}};
  for (auto [v, decimals, rounded] : rounds)
    EXPECT_FLOAT_EQ(MathUtils::Round(v, decimals), rounded) << v << " to " << decimals;
  const glm::vec3 cut = MathUtils::Round(glm::vec3(1.239f, -1.239f, 3), 2);
  EXPECT_FLOAT_EQ(cut.x, 1.23f);
  EXPECT_FLOAT_EQ(cut.y, -1.23f);
  EXPECT_FLOAT_EQ(cut.z, 3);

  EXPECT_EQ(MathUtils::GetSign(-3), -1);
  EXPECT_EQ(MathUtils::GetSign(0.25f), 1);
  // The sign is the value divided by its magnitude, so zero gives 0/0, which is NaN. Callers can't
  // expect 0 here.
  EXPECT_TRUE(std::isnan(MathUtils::GetSign(0)));
}

TEST_F(MathRandomTest, ATransformHasInFrontWhatItsForwardPointsTowards) {
  // The test is strict: a point counts as in front only with a positive component along forward.
  // (3, 9, 0.1) has 0.1 and passes; a point straight to the side, or at the same place, has 0 and
  // does not.
  const struct {
    glm::vec3 other;
    bool inFront;
  } cases[] = {{{0, 0, 5}, true},
               {{3, 9, 0.1f}, true},
               {{4, 0, 0}, false},
               {{0, 0, -1}, false},
               {{0, 0, 0}, false}};
  for (auto [other, inFront] : cases)
    EXPECT_EQ(MathUtils::isInFront({0, 0, 0}, {0, 0, 1}, other), inFront) << other.x << other.z;

  World& world = World::Of(engine);
  Ref<SceneObject> looker = world.CreateObject("Looker");
  looker->GetTransform().SetEulerAngles({0, 90, 0});  // forward is now +X
  Ref<SceneObject> other = world.CreateObject("Other");
  other->GetTransform().SetPosition({4, 0, 0});
  EXPECT_TRUE(MathUtils::isInFront(looker->GetTransform(), other->GetTransform()));
  other->GetTransform().SetPosition({0, 0, 4});
  EXPECT_FALSE(MathUtils::isInFront(looker->GetTransform(), other->GetTransform()));
}

TEST_F(MathRandomTest, LayerMasksHoldOneBitALayer) {
  uint32_t mask = 0;
  RaycastHelper::Add(mask, 9);
  RaycastHelper::Add(mask, 31);
  // Unsigned literals, since bit 31 lies beyond the positive range of a signed 32-bit int.
  EXPECT_EQ(mask, (1u << 9) | (1u << 31));
  EXPECT_TRUE(RaycastHelper::Contains(mask, 31));
  EXPECT_FALSE(RaycastHelper::Contains(mask, 12));
}

TEST_F(MathRandomTest, ListPicksTakeOutWhatTheyPopAndRefuseEmptyLists) {
  namespace Lists = Framework::Utils::ListExtension;
  std::vector<std::string> one{"only"};
  // With a single element the random pick is certain; the second argument asks for the element to
  // be removed as well.
  EXPECT_EQ(Lists::GetRandom(one, true), "only");
  EXPECT_TRUE(one.empty());
  // Caught by hand instead of with EXPECT_THROW so that the message can be compared too.
  try {
    Lists::GetRandom(one);
    ADD_FAILURE() << "an empty list gave an element";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "list is empty can't return something");
  }

  std::vector<int> many{4, 5, 6};
  // Without the second argument the list keeps its three elements. Which one comes back is random,
  // so only its membership is checked.
  const int kept = Lists::GetRandom(many);
  EXPECT_EQ(many.size(), 3u);
  EXPECT_NE(std::find(many.begin(), many.end(), kept), many.end());
  // Pop takes from the front, not the back.
  EXPECT_EQ(Lists::Pop(many), 4);
  EXPECT_EQ(many, (std::vector<int>{5, 6}));
  std::vector<int> none;
  EXPECT_THROW(Lists::Pop(none), std::out_of_range);
}

TEST_F(MathRandomTest, RangesDrawWholeNumbersBelowTheirMaximumAndFloatsWithinBothEnds) {
  // The integer maximum is excluded, so {2, 3} can yield only 2, while a float range may reach
  // both of its ends.
  const RangeIntValue narrow{2, 3};
  const RangeFloatValue span{-1, 1};
  // A range whose ends are equal pins its axis, so y has to be exactly 5 in every draw.
  const RangeVectorValue box{{0, 1}, {5, 5}, {-2, -1}};
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(narrow.GetRandom(), 2);
    const float drawn = span.GetRandom();
    EXPECT_GE(drawn, -1);
    EXPECT_LE(drawn, 1);
    const glm::vec3 point = box.GetRandom();
    EXPECT_EQ(point.y, 5);
    EXPECT_LE(point.z, -1);
  }
  // A range of a type with no way to draw still compiles and reports it by throwing.
  EXPECT_THROW(RangeValue<std::string>{}.GetRandom(), std::logic_error);
}

TEST_F(MathRandomTest, ASeededSequenceRepeatsItselfAndEveryRunOfTheSeed) {
  RNG first;
  // Prepares a list of ten entries from seed 77. Draws walk through that list, so the eleventh
  // draw starts over at the first entry.
  first.Init(10, 77);
  std::vector<int32_t> pass;
  for (int i = 0; i < 10; ++i) pass.push_back(first.GetNextRange(0, 1000));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(first.GetNextRange(0, 1000), pass[i]) << i;
  // Rules out a sequence that repeats itself merely because its values are all the same.
  EXPECT_GT(std::set<int32_t>(pass.begin(), pass.end()).size(), 5u);

  engine.Rand().Value();  // whatever the shared generator did meanwhile
  RNG second;
  second.Init(10, 77);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(second.GetNextRange(0, 1000), pass[i]) << i;
  second.State(-7);  // wraps to 3
  // With ten entries, -7 becomes -7 + 10 = 3, and the next draw reads entry 3, not the one after
  // it.
  EXPECT_EQ(second.GetNextRange(0, 1000), pass[3]);
  RNG other;
  other.Init(10, 78);
  EXPECT_NE(other.randomList, first.randomList);

  RNG empty;
  // Both an RNG that was never initialised and one initialised with length 0 have no entries to
  // read or to wrap around, so they throw.
  EXPECT_THROW(empty.GetNextRange(0, 10), std::logic_error);
  empty.Init(0, 1);
  EXPECT_THROW(empty.State(2), std::logic_error);
}

TEST_F(MathRandomTest, ARingBufferStepsOneSlotAndWraps) {
  // After three rounds the slots hold 10, 11 and 12, and the index has wrapped from 2 back to 0.
  RingBuffer<int> ring(3);
  for (int i = 0; i < 3; ++i) {
    ring.Set(10 + i);
    ring.GoToNext();
  }
  EXPECT_EQ(ring.Index(), 0);
  EXPECT_EQ(ring.Get(), 10);
  ring.GoToNext();
  EXPECT_EQ(ring.Index(), 1);
  EXPECT_EQ(ring.Get(), 11);
  EXPECT_EQ(ring.GetFirst(), 10);
  EXPECT_EQ(ring.GetAt(1), 12);  // the slot after slot 1
  ring.SetAt(99, 2);             // the slot after the last is the first
  EXPECT_EQ(ring.GetFirst(), 99);
  // Like GetAt and SetAt, GetIndex answers for the slot after the one named, so -1 leads to slot
  // 0.
  EXPECT_EQ(ring.GetIndex(-1), 0);
  // Reset moves the index from slot 1 back to 0 but keeps the contents, so the 99 is still there.
  ring.Reset();
  EXPECT_EQ(ring.Get(), 99);
  EXPECT_THROW(RingBuffer<int>(0), std::invalid_argument);
}

TEST_F(MathRandomTest, ASceneReferenceWithoutAPathIsItsName) {
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((SceneReference{"", "Lisbon"}.ToString()), "Lisbon");
  EXPECT_EQ((SceneReference{"scenes/lisbon", "Lisbon"}.ToString()), "scenes/lisbon");
}

TEST_F(MathRandomTest, TypesAreFoundByFullNameThenBySimpleName) {
  const TypeInfo& rng = engine.Types().Get<RNG>();
  // Compared by address: both spellings must lead to the one registered record, not to an equal
  // copy.
  EXPECT_EQ(ReflectionHelper::GetType("Framework.Utils.RNG"), &rng);
  EXPECT_EQ(ReflectionHelper::GetType("RNG"), &rng);
  EXPECT_EQ(ReflectionHelper::GetType("NoSuchRecord"), nullptr);
}

}  // namespace
}  // namespace cf
