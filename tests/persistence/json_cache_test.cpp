/*
 * Checks DataCache both from memory and as the exact text it leaves in the preferences store
 * behind Stored(). Values go in through the static calls, and Restart() forces later reads to be
 * served from the store alone. Writes made off the main thread change memory at once but wait in a
 * queue until StepFrames or Restart carries them out, so the order of those calls decides what a
 * test sees. The fixture also supplies the clock `now`, in milliseconds, and the logged `lines`.
 */
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <thread>

#include "persistence/data_cache.h"
#include "support/game_on_disk.h"

namespace cf {
namespace {

using test::Array;
using test::Dravo;
using test::Object;
using ENVIRONMENT = WorkspaceSettings::ENVIRONMENT;
using Keys = std::vector<std::string>;

class JSONCacheTest : public test::GameOnDisk {
 protected:
  /// Runs `work` on another thread and waits for it; what it throws is thrown here.
  template <class F>
  void Elsewhere(F work) {
    // An exception that escapes the function of a std::thread ends the whole process, so it is
    // caught over there and carried across in `error`. join() orders that write before the read
    // below, so no lock is needed.
    std::exception_ptr error;
    std::thread([&] {
      try {
        work();
      } catch (...) {
        error = std::current_exception();
      }
    }).join();
    if (error) std::rethrow_exception(error);
  }
};

TEST_F(JSONCacheTest, AnEntryIsStoredUnderItsPrefixedKeyAndListedOnceForLogout) {
  DataCache::CacheValue("k", 5);
  // A plain number is wrapped as {"value":5} inside a one-item data array. The lifetime of -1 is
  // what an entry gets when the caller names none.
  EXPECT_EQ(Stored().GetString("LOCAL_k"),
            R"({"data":[{"value":5}],"lifetime":-1,"date":1700000000000})");
  EXPECT_EQ(Stored().GetString("LOCAL_key_for_keys"), R"(["k"])");
  // Caching k again replaces the value under the same key, and the list of keys must not gain a
  // second k.
  now += 1'000;
  DataCache::CacheValue("k", 6);
  // The final `true` keeps the key off the list of keys to remove, though the entry itself is
  // stored like the others.
  DataCache::CacheValue("kept", "yes", -1, TIME_UNIT::Milliseconds, true);
  EXPECT_EQ(Stored().GetString("LOCAL_key_for_keys"), R"(["k"])");
  EXPECT_NE(FileText().find("LOCAL_kept"), std::string::npos);  // each write is flushed

  Restart();
  EXPECT_EQ(DataCache::GetValue("k")->AsInt(), 6);
  EXPECT_EQ(DataCache::GetValue("kept")->Value(), "yes");
  EXPECT_EQ(DataCache::GetKeysToRemove(), Keys{"k"});
  EXPECT_EQ(DataCache::GetValue("absent", JSONNode::MakeString("d"))->Value(), "d");
}

TEST_F(JSONCacheTest, ProductionAndTheWorkspaceKeysAreStoredWithoutPrefix) {
  // Without an environment, or with LOCAL, a key gets the LOCAL_ prefix, and PRODUCTION gives
  // none. WORKSPACE_SETTINGS and SYMBOLS stay bare even when LOCAL is asked for, as the last row
  // shows.
  const struct {
    const char* key;
    std::optional<ENVIRONMENT> environment;
    const char* stored;
  } cases[] = {{"k", {}, "LOCAL_k"},
               {"k", ENVIRONMENT::LOCAL, "LOCAL_k"},
               {"k", ENVIRONMENT::PRODUCTION, "k"},
               {"WORKSPACE_SETTINGS", {}, "WORKSPACE_SETTINGS"},
               {"SYMBOLS", ENVIRONMENT::LOCAL, "SYMBOLS"}};
  for (const auto& c : cases) EXPECT_EQ(DataCache::GetCacheKey(c.key, c.environment), c.stored);

  DataCache::CacheValue("p", 1, -1, TIME_UNIT::Milliseconds, false, ENVIRONMENT::PRODUCTION);
  EXPECT_TRUE(Stored().HasKey("p"));
  // The list of keys follows the same prefix rule, so production entries are listed apart from the
  // local ones.
  EXPECT_EQ(Stored().GetString("key_for_keys"), R"(["p"])");
  EXPECT_TRUE(DataCache::HasDataKey("p", ENVIRONMENT::PRODUCTION));
  // Without an environment the lookup goes to LOCAL_p, which was never written.
  EXPECT_FALSE(DataCache::HasDataKey("p"));
}

TEST_F(JSONCacheTest, ItemsCountForTheirLifetimeAndStayStoredAfterwards) {
  // Two seconds are kept as 2'000 ms. At an age of 1'999 ms the items still count; one millisecond
  // later the age equals the lifetime and they do not, so the limit itself is already too late.
  DataCache::CacheJSONArray("k", Array(R"([1,{"a":2}])"), 2, TIME_UNIT::Seconds);
  now += 1'999;
  std::shared_ptr<CachedData> record;
  std::shared_ptr<JSONArray> copy = DataCache::GetJSONArray("k", record);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->ToString(), R"([1,{"a":2}])");
  copy->Add(JSONNode::MakeNumber(3));  // the caller's own copy
  EXPECT_EQ(DataCache::GetJSONArray("k")->ToString(), R"([1,{"a":2}])");
  EXPECT_EQ(record->lifetime, 2'000);

  now += 1;
  EXPECT_FALSE(DataCache::GetJSONArray("k", record));
  EXPECT_TRUE(record);  // the expired entry is still given out
  EXPECT_FALSE(DataCache::GetJSONObject("k"));
  // Expiry withholds the items but erases nothing: HasDataKey ignores the age, before and after a
  // restart.
  EXPECT_TRUE(DataCache::HasDataKey("k"));
  Restart();
  EXPECT_FALSE(DataCache::GetJSONArray("k"));
  EXPECT_TRUE(DataCache::HasDataKey("k"));

  DataCache::CacheValue("never", 1, 0);
  EXPECT_FALSE(DataCache::GetValue("never"));  // a lifetime of 0 never counts
}

TEST_F(JSONCacheTest, StoredDataThatIsOneObjectOrATextReadsAsAnArray) {
  // These entries bypass the cache and go straight into the store. Their date of 0 does no harm,
  // since a lifetime of -1 does not run out.
  Stored().SetString("LOCAL_object", R"({"data":{"a":1},"lifetime":-1,"date":0})");
  Stored().SetString("LOCAL_text", R"({"data":"[1,2]","lifetime":-1,"date":0})");
  // A single object is wrapped into an array of one for array readers, while a text is parsed as
  // JSON first.
  EXPECT_EQ(DataCache::GetJSONArray("object")->ToString(), R"([{"a":1}])");
  EXPECT_EQ(DataCache::GetJSONObject("object")->ToString(), R"({"a":1})");
  EXPECT_EQ(DataCache::GetJSONArray("text")->ToString(), "[1,2]");
  EXPECT_TRUE(lines.empty());
}

TEST_F(JSONCacheTest, UnreadableStoredTextIsLoggedAndRemoved) {
  // Three kinds of damage: text that breaks off, valid JSON that is an array instead of an entry,
  // and a sound entry whose data text does not parse. Where the parser words the message, only its
  // start is compared.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"data":[1],)", "[drune]: Error : "},
      {"[1,2]", "[drune]: Error : the stored entry is no JSON object"},
      {R"({"data":"[oops","lifetime":-1,"date":0})", "[drune]: Error : "},
  };
  for (const auto& c : cases) {
    lines.clear();
    Stored().SetString("LOCAL_k", c.text);
    EXPECT_FALSE(DataCache::GetJSONArray("k")) << c.text;
    ASSERT_EQ(lines.size(), 1u) << c.text;
    // rfind with position 0 can match only at the very start, so this is a test for the prefix.
    EXPECT_EQ(lines[0].rfind(c.error, 0), 0u) << lines[0];
    EXPECT_FALSE(Stored().HasKey("LOCAL_k")) << c.text;
  }
}

TEST_F(JSONCacheTest, WritesFromAnotherThreadReachTheStoreAtTheNextUpdateOrTheEnd) {
  Elsewhere([] { DataCache::CacheValue("k", 1); });
  EXPECT_EQ(DataCache::GetValue("k")->AsInt(), 1);  // memory changed at once
  EXPECT_FALSE(Stored().HasKey("LOCAL_k"));
  // The list of keys is read from memory too, so it names k before the entry has reached the
  // store.
  EXPECT_EQ(DataCache::GetKeysToRemove(), Keys{"k"});
  engine->StepFrames(1);
  EXPECT_EQ(Stored().GetString("LOCAL_k"),
            R"({"data":[{"value":1}],"lifetime":-1,"date":1700000000000})");
  EXPECT_EQ(Stored().GetString("LOCAL_key_for_keys"), R"(["k"])");

  Elsewhere([] { DataCache::CacheValue("late", 2); });
  // The restart has to carry out the queued write before memory is dropped, or "late" would be
  // lost.
  Restart();  // no frame ran in between
  EXPECT_EQ(DataCache::GetValue("late")->AsInt(), 2);
  EXPECT_EQ(DataCache::GetKeysToRemove(), (Keys{"k", "late"}));
}

TEST_F(JSONCacheTest, AWriteOnTheMainThreadComesAfterThoseQueuedElsewhere) {
  // If the main thread wrote 2 straight to the store while 1 was still queued, the next frame
  // would put the older value on top. The restart makes the read below show what was really stored
  // last.
  Elsewhere([] { DataCache::CacheValue("k", 1); });
  DataCache::CacheValue("k", 2);
  engine->StepFrames(1);
  Restart();
  EXPECT_EQ(DataCache::GetValue("k")->AsInt(), 2);
}

TEST_F(JSONCacheTest, RemovingAnEntryWhoseWriteHasNotRunRemovesItEverywhere) {
  // The store now holds 1 and the queue holds 2. Removal must erase the first and cancel the
  // second, or the next frame would bring k back.
  DataCache::CacheValue("k", 1);
  Elsewhere([] { DataCache::CacheValue("k", 2); });
  DataCache::RemoveOne("k");
  EXPECT_FALSE(DataCache::GetValue("k"));
  EXPECT_FALSE(Stored().HasKey("LOCAL_k"));  // the earlier write is gone too
  engine->StepFrames(1);
  EXPECT_FALSE(Stored().HasKey("LOCAL_k"));  // the queued write wrote nothing
  // Once its last key is gone, the list remains stored as an empty array.
  EXPECT_EQ(Stored().GetString("LOCAL_key_for_keys"), "[]");

  // A stored entry removed elsewhere does not come back from the store before the next update.
  DataCache::CacheValue("s", 1);
  Elsewhere([] { DataCache::RemoveOne("s"); });
  EXPECT_FALSE(DataCache::GetValue("s"));
  EXPECT_FALSE(DataCache::HasDataKey("s"));

  // Removed elsewhere, before its write ran.
  Elsewhere([] {
    // Both calls come from one worker before any frame, so the write still queued for j must not
    // outlive the removal.
    DataCache::CacheValue("j", 1);
    DataCache::RemoveOne("j");
  });
  EXPECT_FALSE(DataCache::GetValue("j"));
  engine->StepFrames(1);
  Restart();
  EXPECT_FALSE(DataCache::GetValue("j"));
  EXPECT_TRUE(DataCache::GetKeysToRemove().empty());
}

TEST_F(JSONCacheTest, RemoveAllTakesTheListedEntriesAndKeepsTheOthers) {
  DataCache::CacheValue("a", 1);
  DataCache::CacheValue("kept", 2, -1, TIME_UNIT::Milliseconds, true);
  DataCache::CacheValue("b", 3);
  DataCache::RemoveAll();
  // RemoveAll goes by the list of keys, which leaves out "kept". The stored entries go at once,
  // with no frame in between.
  EXPECT_FALSE(Stored().HasKey("LOCAL_a"));
  EXPECT_FALSE(Stored().HasKey("LOCAL_b"));
  EXPECT_TRUE(DataCache::GetKeysToRemove().empty());
  Restart();
  EXPECT_EQ(DataCache::GetValue("kept")->AsInt(), 2);
  EXPECT_FALSE(DataCache::GetValue("a"));
  EXPECT_EQ(Stored().GetString("LOCAL_key_for_keys"), "[]");
}

TEST_F(JSONCacheTest, RecordsAreBuiltOnceFromTheStoreAndStayLive) {
  const RecordList<Dravo> cached{Dravo::Make("Ada", 3), Dravo::Make("Bo", 1)};
  DataCache::CacheList("dravos", cached);
  EXPECT_EQ(DataCache::GetList<Dravo>("dravos"), cached);  // the same records in this run
  cached[0]->level = 4;                                    // live: a later write stores the change
  DataCache::CacheList("dravos", cached);

  Restart();
  std::optional<RecordList<Dravo>> read = DataCache::GetList<Dravo>("dravos");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0]->name, "Ada");
  EXPECT_EQ((*read)[0]->level, 4);
  EXPECT_EQ(DataCache::GetList<Dravo>("dravos"), read);
  // Asked for one record of a cached list, GetOne hands out the first, and it is the very object
  // GetList returned.
  EXPECT_EQ(DataCache::GetOne<Dravo>("dravos"), (*read)[0]);

  DataCache::ClearLists();  // forgotten in memory: read again from the store
  // The rebuilt record has the same content but is another object, so callers still holding the
  // old one no longer share changes with the cache.
  EXPECT_NE(DataCache::GetOne<Dravo>("dravos"), (*read)[0]);

  DataCache::CacheOne("one", Dravo::Make("Cy", 2));
  EXPECT_EQ(DataCache::GetOne<Dravo>("one")->name, "Cy");
  // Dravo has to be spelled out here, because nullptr gives the compiler nothing to deduce the
  // record type from.
  DataCache::CacheList<Dravo>("one", nullptr);  // no list removes the entry
  EXPECT_FALSE(DataCache::HasDataKey("one"));
  EXPECT_FALSE(DataCache::GetOne<Dravo>("one"));
}

TEST_F(JSONCacheTest, DictionariesAreCachedAsOneObjectAndReadBackByKey) {
  OrderedDictionary<std::string, std::shared_ptr<Dravo>> dravos;
  dravos.Set("first", Dravo::Make("Ada", 3));
  dravos.Set("second", Dravo::Make("Bo", 1));
  DataCache::CacheDictionary("byName", dravos);
  OrderedDictionary<std::string, RecordList<Dravo>> teams;
  teams.Set("red", {Dravo::Make("Cy", 2)});
  teams.Set("empty", {});
  DataCache::CacheListedDictionary("teams", teams);

  Restart();
  auto read = DataCache::GetDictionary<Dravo>("byName");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->Count(), 2u);
  // Insertion order survives the round trip, so index 1 is still "second", and the record read
  // back carries that key in listedAs.
  EXPECT_EQ(read->KeyAt(1), "second");
  EXPECT_EQ(read->ValueAt(1)->name, "Bo");
  EXPECT_EQ(read->ValueAt(1)->listedAs, "second");
  auto listed = DataCache::GetListedDictionary<Dravo>("teams");
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->Count(), 1u);  // members without records are left out
  EXPECT_EQ(listed->At("red")[0]->name, "Cy");
  EXPECT_FALSE(DataCache::GetDictionary<Dravo>("absent"));
}

TEST_F(JSONCacheTest, OffTheMainThreadOnlyEntriesInMemoryCanBeRead) {
  DataCache::CacheValue("k", 1);
  // After the restart k is only in the store, and a worker may not read that: the logic_error
  // reaches this thread through Elsewhere. The main thread's read then loads k into memory, which
  // is what lets the worker's second attempt succeed.
  Restart();
  EXPECT_THROW(Elsewhere([] { (void)DataCache::GetValue("k"); }), std::logic_error);
  EXPECT_EQ(DataCache::GetValue("k")->AsInt(), 1);
  int read = 0;
  Elsewhere([&read] { read = DataCache::GetValue("k")->AsInt(); });
  EXPECT_EQ(read, 1);
}

}  // namespace
}  // namespace cf
