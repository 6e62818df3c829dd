/*
 * Checks the helpers for lists, dictionaries and enumerations, then the shuffler, the weighted
 * randomizer and the observable property. The fixture keeps an engine alive around each test, and
 * the enumeration test registers its values there. Where chance is involved, a test either asserts
 * what must hold for every draw, or passes in a generator with scripted numbers so that the
 * outcome can be worked out by hand.
 */
#include "toolkit/collection_extensions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolkit/custom_field.h"
#include "toolkit/enum_utils.h"
#include "toolkit/observable_property.h"
#include "toolkit/shuffler.h"
#include "toolkit/weighted_randomizer.h"

namespace cf {
namespace {

using namespace Tools::Extensions;
using Texts = std::vector<std::string>;

/// Hands out the numbers it is given, in turn.
class ScriptedGenerator final : public Generator {
 public:
  // The seed handed to the base has no part in the draws, as NextDouble is overridden. Inside the
  // parentheses `draws` is the parameter, which is moved into the member of the same name.
  explicit ScriptedGenerator(std::vector<double> draws) : Generator(1), draws(std::move(draws)) {}
  // Starts over after the last number, so one number serves for any count of draws. The list must
  // hold at least one, since its size is the divisor.
  double NextDouble() override { return draws[next++ % draws.size()]; }

 private:
  std::vector<double> draws;
  size_t next = 0;
};

struct CollectionsTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
};

TEST_F(CollectionsTest, EmptyArraysAndListsGiveTheDefaultValue) {
  const Texts none;
  EXPECT_EQ(ArrayExtension::First(none), "");
  EXPECT_EQ(ArrayExtension::Last(none), "");
  EXPECT_EQ(ArrayExtension::Random(none), "");
  EXPECT_EQ(IEnumerableExtensions::GetRandomElement(none), "");
  // Index 0 is also the answer for an empty list, where no element has it, so a caller must check
  // for emptiness before using it.
  EXPECT_EQ(IEnumerableExtensions::GetRandomIndex(none), 0);
  // Of equal elements the first one counts, and -1 stands for none.
  EXPECT_EQ(ArrayExtension::IndexOf(Texts{"a", "b", "b"}, std::string("b")), 1);
  EXPECT_EQ(ArrayExtension::IndexOf(Texts{"a"}, std::string("z")), -1);
}

TEST_F(CollectionsTest, GetStringListsEachElementBehindATab) {
  // Elements are parted by a comma and a line break, with none after the last. An empty list still
  // gets its header and line break.
  EXPECT_EQ(ArrayExtension::GetString(Texts{"a", "b"}), "[2]:\n\ta,\n\tb");
  EXPECT_EQ(ArrayExtension::GetString(Texts{}), "[0]:\n");
  EXPECT_EQ(DictionnaryExtensions::GetString(std::map<std::string, int32_t>{{"x", 1}, {"y", 2}}),
            "Directory<String, Int32> :\nKey : x - Value : 1\nKey : y - Value : 2");
}

TEST_F(CollectionsTest, ListLookupsClampLoopAndPingPong) {
  const std::vector<int> list{0, 1, 2};
  std::vector<int> pingPong;
  // One round takes twice the length of the list, here 6, and both ends come twice: 0, 1, 2 going
  // up, then index 3 gives 2, 4 gives 1, 5 gives 0, and index 6 starts over.
  for (int index = 0; index <= 8; ++index)
    pingPong.push_back(ListExtension::PingPongElement(list, index));
  EXPECT_EQ(pingPong, (std::vector<int>{0, 1, 2, 2, 1, 0, 0, 1, 2}));
  EXPECT_EQ(ListExtension::ClampElement(list, 7), 2);
  EXPECT_EQ(ListExtension::ClampElement(list, -3), 0);
  // 7 leaves 1 when divided by 3. For -1 the C++ remainder would be -1, so a negative index has to
  // be brought back into the range, which gives the last element.
  EXPECT_EQ(ListExtension::LoopElement(list, 7), 1);
  EXPECT_EQ(ListExtension::LoopElement(list, -1), 2);
  EXPECT_EQ(ListExtension::GetFirstXItem(list, 5), list);
  EXPECT_EQ(ListExtension::GetFirstXItem(list, 2), (std::vector<int>{0, 1}));
  // An empty list has no range to loop in, so the call throws instead of giving a default as
  // ArrayExtension does.
  EXPECT_THROW(ListExtension::LoopElement(std::vector<int>{}, 0), std::out_of_range);
}

TEST_F(CollectionsTest, FiltersRemoveAndReplaceMatchingElements) {
  Texts all{"a", "b", "c"};
  // Matches that lie side by side are the hard case: a removal that steps on after each erase
  // would skip every second one.
  IEnumerableExtensions::RemoveFilter(all, [](const std::string&) { return true; });
  EXPECT_TRUE(all.empty());
  Texts some{"a", "b", "c"};
  // The replacement goes to the end of the list and does not take the place of the removed "b".
  IEnumerableExtensions::ReplaceFilter(some, std::string("x"),
                                       [](const std::string& text) { return text == "b"; });
  EXPECT_EQ(some, (Texts{"a", "c", "x"}));
}

TEST_F(CollectionsTest, ShufflingKeepsEveryElement) {
  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
  Generator seeded(7);
  std::vector<int> shuffled = ListExtension::Shuffled(list, &seeded);
  // Multisets compare how often each number occurs and leave the order out, so the check holds for
  // any seed.
  EXPECT_EQ(std::multiset<int>(shuffled.begin(), shuffled.end()),
            std::multiset<int>(list.begin(), list.end()));
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(CollectionsTest, AddingADictionaryReplacesOnlyWhenAsked) {
  std::map<std::string, int> base{{"a", 1}};
  // With false the key "a" keeps its 1 and only "b" is new; with true the value 9 wins.
  DictionnaryExtensions::Add(base, {{"a", 9}, {"b", 2}}, false);
  EXPECT_EQ(base, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  DictionnaryExtensions::Add(base, {{"a", 9}}, true);
  EXPECT_EQ(base.at("a"), 9);
}

// Has one negative value on purpose: read as unsigned 32 bits, -1 is 4294967295 and sorts behind
// 3.
enum class Signed : int32_t { Minus = -1, Zero = 0, One = 1, Two = 2, Three = 3 };

TEST_F(CollectionsTest, EnumerationValuesComeInUnsignedOrder) {
  // Registered out of order, so that the sorted result can't come from the order of registration.
  engine.Types()
      .Enum<Signed>("Test.Signed")
      .Value("Two", Signed::Two)
      .Value("Minus", Signed::Minus)
      .Value("Zero", Signed::Zero)
      .Value("Three", Signed::Three)
      .Value("One", Signed::One);
  EXPECT_EQ(
      EnumUtils::GetValues<Signed>(),
      (std::vector<Signed>{Signed::Zero, Signed::One, Signed::Two, Signed::Three, Signed::Minus}));
  // Five values are registered, so index 6 loops to 1, and in unsigned order the value at 1 is
  // One.
  EXPECT_EQ(EnumUtils::LoopElement<Signed>(6), Signed::One);
  // 5 is 101 in binary, so it holds the bit of 4 but not that of 2. A flag of 0 asks for no bits
  // and is held by any value. An enumeration with a fixed underlying type may carry 5 without a
  // name for it.
  EXPECT_TRUE(EnumUtils::HasFlag(Signed{5}, Signed{4}));
  EXPECT_FALSE(EnumUtils::HasFlag(Signed{5}, Signed{2}));
  EXPECT_TRUE(EnumUtils::HasFlag(Signed{5}, Signed{0}));
}

TEST_F(CollectionsTest, AShufflerNeverStartsABagWithTheItemThatEndedTheLastOne) {
  Shuffler<std::string> shuffler(Texts{"a", "b", "c"}, std::make_shared<Generator>(3));
  std::set<std::string> firstBag;
  std::string last;
  // The assignment inside the call leaves the third draw in `last` when the loop ends.
  for (int i = 0; i < 3; ++i) firstBag.insert(last = shuffler.GetNext());
  EXPECT_EQ(firstBag.size(), 3u);
  std::set<std::string> secondBag;
  // Two draws empty the second bag: the item that ended the first is left out of the refill, so it
  // holds 3 - 1 = 2 items.
  for (int i = 0; i < 2; ++i) secondBag.insert(shuffler.GetNext());
  EXPECT_EQ(secondBag.size(), 2u);
  EXPECT_FALSE(secondBag.contains(last));
  EXPECT_EQ(shuffler.PoolCount(), 0);

  // With one item the rule has to give way, as leaving it out would leave nothing to draw. Without
  // any items the draw throws.
  Shuffler<std::string> single(Texts{"only"});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(single.GetNext(), "only");
  Shuffler<std::string> empty;
  EXPECT_THROW(empty.GetNext(), std::invalid_argument);
}

TEST_F(CollectionsTest, AShufflersDrawingEndsWithItsBag) {
  Shuffler<int> shuffler(std::vector<int>{1, 2, 3, 4});
  std::set<int> drawn;
  // Draw stops when the bag is empty, where GetNext would refill it; otherwise this loop would
  // never end.
  for (int item : shuffler.Draw()) drawn.insert(item);
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(shuffler.PoolCount(), 0);
}

TEST_F(CollectionsTest, AWeightedDrawWalksTheWeightsInOrder) {
  // The draw is scaled by the total weight, here 4, and "light" covers the range up to 1.
  WeightedRandomizer<std::string> randomizer(1, "light");
  randomizer.Add(3, "heavy");
  ScriptedGenerator low({0.2}), high({0.3});
  EXPECT_EQ(randomizer.RandomElement(&low), "light");   // dice 0.8
  EXPECT_EQ(randomizer.RandomElement(&high), "heavy");  // dice 1.2
}

TEST_F(CollectionsTest, AWeightedDrawAtTheTopOfTheRangeTakesTheLastPositiveWeight) {
  WeightedRandomizer<std::string> randomizer;
  randomizer.Add(1, "a");
  randomizer.Add(3, "b");
  // A weight of 0 stands last on purpose: when the dice reaches the total of 4, falling back to
  // the plain last entry would pick an item that must not come up.
  randomizer.Add(0, "never");
  ScriptedGenerator top({1.0});  // the engine's own draw includes the top of its range
  EXPECT_EQ(randomizer.RandomElement(&top), "b");
  // A total that rounds up to float: 0.1 + 0.2 as a double is below 0.3f.
  WeightedRandomizer<std::string> rounded;
  rounded.Add(0.1, "a");
  rounded.Add(0.2, "b");
  ScriptedGenerator nearTop({0.99999999});  // dice 0.3000000089, above both weights
  EXPECT_EQ(rounded.RandomElement(&nearTop), "b");

  // No entries and a total of zero are both refused, as neither leaves an item that could be
  // drawn.
  WeightedRandomizer<std::string> none;
  EXPECT_THROW(none.RandomElement(), std::logic_error);
  WeightedRandomizer<std::string> weightless(0, "x");
  EXPECT_THROW(weightless.RandomElement(), std::logic_error);
}

TEST_F(CollectionsTest, AnObservableValueTellsOfEveryWriteBeforeStoringIt) {
  ObservableProperty<int> property(4);
  std::vector<std::pair<int, int>> seen;
  std::vector<int> readDuring;
  // The listener reads the property while it is being told, which shows the order: at the write of
  // 7 it is handed 4 and 7 but still reads 4.
  property.onValueChanged.Add(this, [&](const int& before, const int& after) {
    seen.emplace_back(before, after);
    readDuring.push_back(property.Value());
  });
  property.SetValue(7);
  // Writing the value it already has is told too, as the pair 7 and 7.
  property.SetValue(7);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{4, 7}, {7, 7}}));
  EXPECT_EQ(readDuring, (std::vector<int>{4, 7}));
  EXPECT_EQ(static_cast<int>(property), 7);
  const CustomField<int> field("speed", 3);
  EXPECT_EQ(field.key, "speed");
}

}  // namespace
}  // namespace cf
