/*
 * Runs the asset bundle cache against a local HTTP server and checks what is downloaded, kept and
 * refused. The fixture's route picks its reply by the last part of the URL, which is also the name
 * the cache files the bundle under. Load turns the asynchronous result into a pair by stepping the
 * engine until the promise settles, and the tests count the server's requests to tell a download
 * from a cache hit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/net/asset_bundle_cache.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"
#include "support/zip_archive.h"

namespace cf {
namespace {

struct BundleCacheTest : ::testing::Test {
  BundleCacheTest() {
    server.Routes().Get(
        R"(/bundles/(.+))", [this](const httplib::Request& request, httplib::Response& reply) {
          const std::string name = request.matches[1];
          // One name yields an archive whose entry path climbs out of its folder, another yields
          // bytes that are no archive. Other names get a valid bundle whose single file contains
          // the name itself.
          reply.set_content(name == "hostile"  ? test::MakeZip({{"../../outside.txt", "x"}})
                            : name == "broken" ? std::string("no zip")
                                               : test::MakeZip({{"tuning/base.json", name}}),
                            "application/zip");
        });
    server.Start();
  }

  /// Loads and steps frames until it settles: the bundle, or the rejection's message.
  std::pair<Ref<AssetBundle>, std::string> Load(const std::string& url, uint32_t version) {
    std::optional<std::pair<Ref<AssetBundle>, std::string>> got;
    AssetBundleCache::Of(engine)
        .LoadFromCacheOrDownload(url, version)
        .Then([&](const Ref<AssetBundle>& bundle) { got.emplace(bundle, ""); })
        .Catch([&](std::exception_ptr error) {
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& caught) {
            got.emplace(Ref<AssetBundle>(), caught.what());
          }
        });
    EXPECT_TRUE(test::StepUntil(engine, [&] { return got.has_value(); }));
    // If the promise never settled, the expectation above has failed and the caller gets an empty
    // reference with no message.
    return got.value_or(std::pair<Ref<AssetBundle>, std::string>());
  }

  test::LoopbackServer server;
  test::TempDir data;
  // Declared after data because its options use that path. Members are destroyed in reverse, so
  // the engine also ends before its folder and the server go.
  Engine engine{{.dataFolder = data.Path(), .echoLog = false}};
};

TEST_F(BundleCacheTest, DownloadsEachVersionOnceAndKeepsIt) {
  AssetBundleCache& cache = AssetBundleCache::Of(engine);
  const std::string url = server.Url("/bundles/city");
  auto [first, error] = Load(url, 7);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->LoadBytes("tuning/base.json"), "city");
  EXPECT_TRUE(cache.IsVersionCached("city", 7));
  EXPECT_TRUE(Load(url, 7).first);
  EXPECT_EQ(server.Requests().size(), 1u);  // the second came from the cache
  EXPECT_TRUE(Load(url, 8).first);
  // The version is part of what identifies a cached bundle, so version 8 is downloaded although 7
  // is present.
  EXPECT_EQ(server.Requests().size(), 2u);
  // Clears by name, so versions 7 and 8 both go.
  EXPECT_TRUE(cache.ClearAllCachedVersions("city"));
  EXPECT_FALSE(cache.IsVersionCached("city", 7));
  EXPECT_FALSE(cache.IsVersionCached("city", 8));
}

TEST_F(BundleCacheTest, RefusesWhatWouldLeadOutsideTheCache) {
  for (const char* path : {"/bundles/hostile", "/bundles/broken"}) {
    auto [bundle, error] = Load(server.Url(path), 1);
    EXPECT_FALSE(bundle) << path;
    EXPECT_NE(error.find("no asset bundle"), std::string::npos) << error;
  }
  EXPECT_FALSE(AssetBundleCache::Of(engine).IsVersionCached("hostile", 1));
  EXPECT_FALSE(AssetBundleCache::Of(engine).IsVersionCached("broken", 1));
  auto [none, error] = Load(server.Url("/bundles/.."), 1);
  EXPECT_FALSE(none);
  EXPECT_NE(error.find("names no plain file"), std::string::npos) << error;
  // Still the two requests from the loop: the URL ending in two dots was refused without one
  // reaching the server.
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(data / "outside.txt"));
}

}  // namespace
}  // namespace cf
