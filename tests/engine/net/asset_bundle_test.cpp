/*
 * Opens zips built in memory as asset bundles and checks what they list and serve, which entries
 * make the opening fail, and which URLs give a bundle its name in the cache.
 */
#include "engine/net/asset_bundle.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/net/asset_bundle_cache.h"
#include "support/zip_archive.h"

namespace cf {
namespace {

TEST(AssetBundle, OpensAZipOfAssetFiles) {
  Engine engine({.echoLog = false});
  std::string error;
  auto bundle = AssetBundle::Open(
      test::MakeZip({{"art/", ""}, {"art/roof.png", "png"}, {"tuning/base.json", "{}"}}), error);
  ASSERT_TRUE(bundle) << error;
  // The folder entry "art/" is left out: the names listed are those of files alone.
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"art/roof.png", "tuning/base.json"}));
  EXPECT_EQ(bundle->LoadBytes("art/roof.png"), "png");
  EXPECT_EQ(bundle->LoadBytes("art/none.png"), std::nullopt);
  EXPECT_FALSE(AssetBundle::Open("not a zip", error));
}

TEST(AssetBundle, RefusesEntriesThatLeadOutside) {
  Engine engine({.echoLog = false});
  for (const char* name :
       {"../evil.txt", "art/../../evil.txt", "/etc/evil", "art\\..\\evil", "./art/a.png"}) {
    std::string error;
    // A good entry sits beside the bad one, so a single bad path is enough to refuse the whole
    // archive.
    EXPECT_FALSE(AssetBundle::Open(test::MakeZip({{"ok.txt", "1"}, {name, "x"}}), error)) << name;
    EXPECT_NE(error.find("outside"), std::string::npos) << error;
  }
}

TEST(AssetBundleCache, NamesBundlesOnlyByPlainFileNames) {
  const struct {
    const char* url;
    std::optional<std::string> name;
  } cases[] = {
      {"https://cdn.example/bundles/city-1.zip?v=3", "city-1.zip"},
      {"http://127.0.0.1:8/a/b/ui_pack", "ui_pack"},
      {"http://127.0.0.1:8/bundles/..", std::nullopt},
      {"http://127.0.0.1:8/bundles/", std::nullopt},
      {"http://127.0.0.1:8/%2e%2e%2fsecret", std::nullopt},
      {"http://127.0.0.1:8", std::nullopt},
      {"bundles/city", std::nullopt},
  };
  // The name is the last segment of the path without its query. An empty segment, ".." or an
  // escaped "../" gives none.
  for (const auto& [url, name] : cases) EXPECT_EQ(AssetBundleCache::BundleName(url), name) << url;
}

}  // namespace
}  // namespace cf
