/*
 * Exercises the data cache against real preferences in a temporary folder: what it stores under
 * each key, how it keeps the list of its keys, and when that list reaches the file. The DataCache
 * calls are static, while the fixture owns the engine behind them and can end it and start another
 * on the same data. Tests therefore look at three places: values held in memory, the preferences
 * of the running engine, and the text on disk. Time comes from a number the test sets, so expiry
 * can be checked to the millisecond.
 */
#include "persistence/data_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "engine/scene/world.h"
#include "persistence/register_types.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

// The order of the fields in Describe is the order in the stored JSON, which the tests compare as
// text. The defaulted comparison lets whole records be used in EXPECT_EQ.
struct Profile {
  int level = 0;
  std::string name;
  static void Describe(TypeBuilder<Profile>& type) {
    type.Named("Test.Profile").Field("level", &Profile::level).Field("name", &Profile::name);
  }
  bool operator==(const Profile&) const = default;
};

/// The game on a data folder of its own, with a wall clock the test sets. Restart() ends the
/// engine and makes another on the same folder.
class DataCacheTest : public ::testing::Test {
 protected:
  DataCacheTest() { Run(); }

  void Run() {
    // The clock reads `now` through the fixture at every call, so a test moves time by assigning
    // to it, without making a new engine.
    engine.emplace(EngineOptions{
        .dataFolder = data.Path(), .wallClock = [this] { return now; }, .echoLog = false});
    RegisterPersistence(*engine);
    // An empty scene source lets LoadScene run its start hooks without any scene content.
    World::Of(*engine).SetSceneSource([](World&, SceneId, const std::string&) {});
  }
  void Restart() {
    engine.reset();
    Run();
  }
  /// Runs the start hooks, as the first scene's load does.
  void LoadFirstScene() { World::Of(*engine).LoadScene("main"); }

  // Fetch this anew after Restart; a reference kept from before would belong to the ended engine.
  Preferences& Stored() { return engine->Static<Preferences>(); }
  // Reads the file itself, so it shows what was flushed and not just set. A missing file gives an
  // empty string.
  std::string FileText() const {
    std::ifstream file(data / "preferences.json");
    return {std::istreambuf_iterator<char>(file), {}};
  }

  // Members are destroyed in reverse order, so the engine goes first, while its folder and the
  // clock value still exist. Keep it declared last.
  test::TempDir data;
  int64_t now = 1'700'000'000'000;
  std::optional<Engine> engine;
};

using Keys = std::vector<std::string>;

TEST_F(DataCacheTest, AnExpiringValueCountsUntilItsDateAndThePlainReadIgnoresIt) {
  LoadFirstScene();
  const int64_t start = now;
  DataCache::SetInt("a", 5, 10, TIME_UNIT::Seconds);
  // The expiry date is a preference of its own, in milliseconds as text: 10 s after the start is
  // start + 10000. It is listed as a key too, so that deleting the cache can find it.
  EXPECT_EQ(Stored().GetString("a_date"), std::to_string(start + 10'000));
  EXPECT_EQ(DataCache::GetSavedKeys(), (Keys{"a", "a_date"}));

  // The last millisecond before the date still counts; at the date itself the value has expired
  // and the default is returned.
  now = start + 9'999;
  EXPECT_EQ(DataCache::GetTemporaryInt("a"), 5);
  now = start + 10'000;
  EXPECT_EQ(DataCache::GetTemporaryInt("a"), 0);
  EXPECT_EQ(DataCache::GetTemporaryInt("a", 7), 7);
  EXPECT_EQ(DataCache::GetInt("a"), 5);

  // These are written at start + 10000 and last 60000 ms, so the two moves of the clock below land
  // on the last valid millisecond and on the date.
  DataCache::SetObject("p", Profile{3, "Ada"}, 1, TIME_UNIT::Minutes);
  DataCache::SetDictionary("d", std::map<std::string, int>{{"x", 1}}, 1, TIME_UNIT::Minutes);
  DataCache::SetString("never", "kept");
  now += 59'999;
  EXPECT_EQ(DataCache::GetTemporaryObject<Profile>("p"), (Profile{3, "Ada"}));
  EXPECT_EQ(DataCache::GetTemporaryString("never", "none"), "none");  // no date: never counts
  now += 1;
  EXPECT_EQ(DataCache::GetTemporaryObject<Profile>("p"), std::nullopt);
  EXPECT_EQ((DataCache::GetTemporaryDictionary<std::string, int>("d", {{"y", 2}})),
            (std::map<std::string, int>{{"y", 2}}));
  // The record was not erased by expiring; only the temporary reads refuse it.
  EXPECT_EQ(DataCache::GetObject<Profile>("p"), (Profile{3, "Ada"}));
}

TEST_F(DataCacheTest, DurationsAreCountedInMillisecondsOfTheirUnit) {
  // A month counts as 30 days: 1000 x 30 x 86400000 ms = 2592000000000, which needs 64-bit
  // arithmetic throughout. A negative duration gives a moment in the past.
  const struct {
    int duration;
    TIME_UNIT unit;
    int64_t milliseconds;
  } cases[] = {{250, TIME_UNIT::Milliseconds, 250},
               {-3, TIME_UNIT::Hours, -10'800'000},
               {2, TIME_UNIT::Days, 172'800'000},
               {1'000, TIME_UNIT::Months, 2'592'000'000'000}};  // beyond 32 bits
  for (auto [duration, unit, milliseconds] : cases)
    EXPECT_EQ(DataCache::GetTimeStamp(duration, unit), now + milliseconds);
}

TEST_F(DataCacheTest, PlainValuesAreTheirOwnPreferencesAndSurviveARestart) {
  DataCache::SetInt("i", -3);
  DataCache::SetFloat("f", 0.25f);
  DataCache::SetString("s", "lava");
  DataCache::SetBool("yes", true);
  DataCache::SetBool("no", false);
  // Preferences hold a bool as the integer 1 or 0.
  EXPECT_EQ(Stored().GetInt("yes"), 1);
  EXPECT_EQ(Stored().GetInt("no"), 0);
  Restart();
  EXPECT_EQ(DataCache::GetInt("i"), -3);
  EXPECT_EQ(DataCache::GetFloat("f"), 0.25f);
  EXPECT_EQ(DataCache::GetString("s"), "lava");
  EXPECT_TRUE(DataCache::GetBool("yes"));
  // The default is true here so that a stored false can be told from an absent key.
  EXPECT_FALSE(DataCache::GetBool("no", true));
  EXPECT_TRUE(DataCache::GetBool("absent", true));
  EXPECT_EQ(DataCache::GetString("absent", "x"), "x");
}

TEST_F(DataCacheTest, LongsAreDecimalTextReadBackExactlyAfterARestart) {
  // Both ends of the 64-bit range are included because a number kept as a double would lose their
  // last digits.
  const struct {
    const char* key;
    int64_t value;
    const char* text;
  } cases[] = {{"n", -42, "-42"},
               {"min", std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
               {"max", std::numeric_limits<int64_t>::max(), "9223372036854775807"}};
  for (auto [key, value, text] : cases) {
    DataCache::SetLong(key, value);
    EXPECT_EQ(Stored().GetString(key), text);
  }
  Restart();
  for (auto [key, value, text] : cases) EXPECT_EQ(DataCache::GetLong(key), value) << key;
  EXPECT_EQ(DataCache::GetLong("absent", 9), 9);
}

TEST_F(DataCacheTest, AStoredLongThatIsNoDecimalIntegerThrows) {
  // The whole text must be the number. std::stoll on its own would skip the blank in " 7" and stop
  // early at "12abc" and "1.5".
  for (const char* text : {"12abc", "1.5", " 7", ""}) {
    Stored().SetString("n", text);
    EXPECT_THROW(DataCache::GetLong("n"), std::invalid_argument) << '"' << text << '"';
  }
  // One more than the largest int64_t is well formed but does not fit, hence a different
  // exception.
  Stored().SetString("n", "9223372036854775808");
  EXPECT_THROW(DataCache::GetLong("n"), std::out_of_range);
}

TEST_F(DataCacheTest, ObjectsAndDictionariesAreStoredInTheirWrappersAndListed) {
  LoadFirstScene();
  DataCache::SetObject("k", Profile{3, "Ada"});
  DataCache::SetObject("levels", std::vector<int>{1, 2});
  // The map sorts its keys, so a comes before b in the stored text although b is given first.
  DataCache::SetDictionary("d", std::map<std::string, int>{{"b", 2}, {"a", 1}});
  EXPECT_EQ(Stored().GetString("k"), R"({"value":{"level":3,"name":"Ada"}})");
  EXPECT_EQ(Stored().GetString("levels"), R"({"value":[1,2]})");
  EXPECT_EQ(Stored().GetString("d"), R"({"keys":["a","b"],"values":[1,2]})");
  EXPECT_EQ(DataCache::GetSavedKeys(), (Keys{"k", "levels", "d"}));
  EXPECT_FALSE(Stored().HasKey("DataCache_Keys"));  // the list is written by a save

  DataCache::Save();
  EXPECT_EQ(Stored().GetString("DataCache_Keys"), R"({"value":["k","levels","d"]})");
  EXPECT_NE(FileText().find("DataCache_Keys"), std::string::npos);

  // After the restart nothing is held in memory, so each of these reads has to parse the stored
  // text, and the list comes from the saved preference.
  Restart();
  EXPECT_EQ(DataCache::GetSavedKeys(), (Keys{"k", "levels", "d"}));
  EXPECT_EQ(DataCache::GetObject<Profile>("k"), (Profile{3, "Ada"}));
  EXPECT_EQ(DataCache::GetObject<std::vector<int>>("levels"), (std::vector<int>{1, 2}));
  EXPECT_EQ((DataCache::GetDictionary<std::string, int>("d")),
            (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(DataCache::GetObject<Profile>("never"), std::nullopt);
  EXPECT_EQ(DataCache::GetObject<Profile>("never", Profile{1, "new"}), (Profile{1, "new"}));
}

TEST_F(DataCacheTest, ADictionaryWithMoreKeysThanValuesIsRefused) {
  // Keys and values are paired by position, so the second key would have no value.
  Stored().SetString("d", R"({"keys":["a","b"],"values":[1]})");
  EXPECT_THROW((DataCache::GetDictionary<std::string, int>("d")), ContentError);
}

// A value set in this run is held in memory with its type, and a getter for another type must
// throw instead of returning a default that looks like an absent key.
TEST_F(DataCacheTest, ReadingAHeldValueAsAnotherTypeThrows) {
  DataCache::SetLong("n", 7);
  DataCache::SetObject("k", Profile{3, "Ada"});
  EXPECT_THROW(DataCache::GetObject<Profile>("n"), DataCache::InvalidCastError);
  EXPECT_THROW(DataCache::GetLong("k"), DataCache::InvalidCastError);
  EXPECT_THROW((DataCache::GetDictionary<std::string, int>("k")), DataCache::InvalidCastError);
  EXPECT_THROW(DataCache::GetObject<std::vector<int>>("k"), DataCache::InvalidCastError);
}

TEST_F(DataCacheTest, APlainValueWrittenOverAHeldOneIsWhatReadsBack) {
  DataCache::SetLong("n", 7);
  // Writing the string has to drop the held 7. The long is then parsed from the new text, giving
  // 8.
  DataCache::SetString("n", "8");
  EXPECT_EQ(DataCache::GetLong("n"), 8);
}

TEST_F(DataCacheTest, DeleteKeyForgetsTheValueEverywhere) {
  DataCache::SetLong("n", 7);
  DataCache::SetInt("other", 1);
  DataCache::DeleteKey("n");
  EXPECT_EQ(DataCache::GetLong("n"), 0);
  EXPECT_FALSE(Stored().HasKey("n"));
  EXPECT_EQ(DataCache::GetSavedKeys(), (Keys{"other"}));
  // The saved list must lose the key too, or the next run would list a key without a value.
  DataCache::Save();
  EXPECT_EQ(Stored().GetString("DataCache_Keys"), R"({"value":["other"]})");
}

TEST_F(DataCacheTest, DeleteDataCacheRemovesEveryListedKeyAndTheListButNothingElse) {
  LoadFirstScene();
  Stored().SetInt("volume", 3);  // not written through the data cache
  DataCache::SetInt("a", 5, 10, TIME_UNIT::Seconds);
  DataCache::SetLong("n", 7);
  DataCache::Save();
  Restart();  // the list now comes from the preferences
  // This key is only in the list in memory, while the others come from the saved one; deleting has
  // to cover both.
  DataCache::SetObject("k", Profile{3, "Ada"});

  DataCache::DeleteDataCache();
  for (const char* key : {"a", "a_date", "n", "k", "DataCache_Keys"})
    EXPECT_FALSE(Stored().HasKey(key)) << key;
  EXPECT_TRUE(DataCache::GetSavedKeys().empty());
  EXPECT_EQ(DataCache::GetObject<Profile>("k"), std::nullopt);  // memory is cleared too
  // A preference written by other code is not in the list and survives.
  EXPECT_EQ(Stored().GetInt("volume"), 3);
  EXPECT_EQ(FileText().find("DataCache_Keys"), std::string::npos);  // flushed

  LoadFirstScene();
  // Deleting leaves no change pending, so losing focus must not write an empty list back.
  World::Of(*engine).SetFocus(false);
  EXPECT_FALSE(Stored().HasKey("DataCache_Keys"));  // nothing changed since
}

TEST_F(DataCacheTest, EachLossOfFocusAfterTheStartSavesTheList) {
  DataCache::SetInt("early", 1);
  // Saving on loss of focus begins only with the start hooks, which LoadFirstScene runs.
  World::Of(*engine).SetFocus(false);
  EXPECT_FALSE(Stored().HasKey("DataCache_Keys"));  // not started yet
  World::Of(*engine).SetFocus(true);

  LoadFirstScene();
  EXPECT_TRUE(DataCache::IsInitialized());
  World::Of(*engine).SetFocus(false);
  EXPECT_EQ(Stored().GetString("DataCache_Keys"), R"({"value":["early"]})");
  EXPECT_NE(FileText().find("DataCache_Keys"), std::string::npos);

  // Regaining focus and setting a value leave the saved list as it was; the next loss of focus
  // adds the new key.
  World::Of(*engine).SetFocus(true);
  DataCache::SetInt("late", 2);
  EXPECT_EQ(Stored().GetString("DataCache_Keys"), R"({"value":["early"]})");  // gaining focus
  World::Of(*engine).SetFocus(false);
  EXPECT_EQ(Stored().GetString("DataCache_Keys"), R"({"value":["early","late"]})");
}

// The profile is read and written while the first scene starts, before the data cache's start:
// its key must join the list of earlier runs, and reach the preferences at the next loss of focus.
TEST_F(DataCacheTest, KeysWrittenBeforeTheStartStayListedWithThoseOfEarlierRuns) {
  LoadFirstScene();
  DataCache::SetInt("old", 1);
  DataCache::SetLong("gone", 2);
  DataCache::Save();
  Restart();

  // One key is added and one deleted before the start. Loading the earlier list afterwards must
  // neither drop the first nor bring back the second; the new key goes behind the old ones.
  DataCache::SetObject("Vprofile", Profile{1, "first"});
  DataCache::DeleteKey("gone");
  LoadFirstScene();
  EXPECT_EQ(DataCache::GetSavedKeys(), (Keys{"old", "Vprofile"}));

  World::Of(*engine).SetFocus(false);
  EXPECT_EQ(Stored().GetString("DataCache_Keys"), R"({"value":["old","Vprofile"]})");
  Restart();
  EXPECT_EQ(DataCache::GetSavedKeys(), (Keys{"old", "Vprofile"}));
}

TEST_F(DataCacheTest, AnUnreadableKeyListIsReportedAndStartsAgain) {
  // The broken list costs one warning and the earlier keys. The key set next opens a new list.
  Stored().SetString("DataCache_Keys", "not json");
  DataCache::SetInt("a", 1);
  EXPECT_EQ(DataCache::GetSavedKeys(), (Keys{"a"}));
  EXPECT_EQ(engine->Logger().WarningCount(), 1);
}

// These are checks at compile time: a wrong answer stops the build, and nothing is left to run. A
// list may hold supported single values but not other lists; maps have their own dictionary calls.
TEST(DataCacheTypes, RecordsEnumerationsNumbersTextsAndListsOfThemCanBeStored) {
  enum class Choice { A, B };
  static_assert(DataCache::IsSupportedType<Profile>());
  static_assert(DataCache::IsSupportedType<Choice>());
  static_assert(DataCache::IsSupportedType<bool>());
  static_assert(DataCache::IsSupportedType<int64_t>());
  static_assert(DataCache::IsSupportedType<std::string>());
  static_assert(DataCache::IsSupportedType<std::vector<Profile>>());
  static_assert(DataCache::IsSupportedType<std::vector<float>>());
  static_assert(!DataCache::IsSupportedType<std::vector<std::vector<int>>>());
  static_assert(!DataCache::IsSupportedType<std::map<std::string, int>>());
  static_assert(!DataCache::IsSupportedType<std::optional<int>>());
  static_assert(!DataCache::IsSupportedType<Component>());
}

}  // namespace
}  // namespace cf
