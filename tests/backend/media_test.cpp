/*
 * Checks how picture URLs become cache ids and how a cached picture is served without a download,
 * on an engine whose data can outlive a restart. Pictures are built in memory, stored with
 * CacheImage and asked for with GetSprite, whose rejection text is compared through Rejection.
 * Later cases cover the JSON form of a cached image, its suffix comparison, and the asset bundle
 * infos read back after a restart.
 */
#include "backend/media.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/cached_image.h"
#include "engine/assets/asset.h"
#include "engine/net/asset_bundle.h"
#include "support/game_on_disk.h"
#include "support/zip_archive.h"

namespace cf {
namespace {

using test::Rejection;

struct MediaTest : test::GameOnDisk {
  // Sets one opaque green pixel as a mark, so that a test can tell the stored content survived and
  // not just the size.
  Ref<Sprite> Picture(int width, int height) {
    Assets& assets = engine->Static<Assets>();
    Ref<Texture2D> texture = assets.Add(std::make_unique<Texture2D>(width, height));
    texture->SetPixel(0, 0, {0, 1, 0, 1});
    return assets.Add(std::make_unique<Sprite>(
        texture, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}));
  }
};

TEST_F(MediaTest, SplitsAUrlIntoItsIdAndQuery) {
  using Split = std::optional<std::pair<std::string, std::string>>;
  // The id drops the scheme and the last extension, so "b.v2.png" keeps "b.v2", and the query
  // comes back without its "?".
  EXPECT_EQ(Media::GetSplittedURL("https://h.net/a/b.v2.png?x=1&y=2"),
            Split({"h.net/a/b.v2", "x=1&y=2"}));
  // Without an extension nothing is cut: not the host's dot, which would give every such
  // picture of a host one id.
  EXPECT_EQ(Media::GetSplittedURL("http://h.net/a/b"), Split({"h.net/a/b", ""}));
  // The dot in "a.d" belongs to a folder, before the last slash, so it starts no extension.
  EXPECT_EQ(Media::GetSplittedURL("http://h.net/a.d/b?q"), Split({"h.net/a.d/b", "q"}));
  EXPECT_EQ(Media::GetSplittedURL("h/a/b.png"), std::nullopt);
}

TEST_F(MediaTest, AnswersPicturesFromTheLocalCopyOnly) {
  const std::string url = "https://media.test/avatars/7.png?v=2";
  // Nothing is cached yet, so the call that resolves further down rejects here, naming the whole
  // URL with its query.
  EXPECT_EQ(Rejection(Media::GetSprite(url)), "Not allowed to download distant image: " + url);
  Media::CacheImage(url, Picture(4, 2));
  Promise<Ref<Sprite>> local = Media::GetSprite(url);
  ASSERT_TRUE(local.IsResolved());  // at once: nothing went out
  local.Then([](const Ref<Sprite>& sprite) {
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetTexture()->Width(), 4);
    EXPECT_EQ(sprite->GetTexture()->GetPixel(0, 0), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(sprite->Pivot(), CachedImage::PIVOT);
  });
  // The copy cached above still exists, but with these arguments, an etag among them, it is no
  // longer enough and the call ends at the refused download.
  EXPECT_EQ(Rejection(Media::GetSprite(url, false, false, std::string("\"e1\""))),
            "Not allowed to download distant image: " + url);
  EXPECT_EQ(Rejection(Media::GetSprite("")), "Missing url");
  EXPECT_EQ(Rejection(Media::GetSprite("avatars/7.png")), "Wrong url : avatars/7.png");
  Media::RemoveImage(url);
  EXPECT_TRUE(Rejection(Media::GetSprite(url)));
}

TEST_F(MediaTest, RewritesTheMediaStoresAddress) {
  Media::SetAddresses("https://m.alias", "https://storage.region/bucket");
  Media::CacheImage("https://m.alias/icons/fire.png", Picture(2, 2));
  // The picture was cached under the first address and is found under the second, so both must
  // lead to one id.
  EXPECT_TRUE(Media::GetSprite("https://storage.region/bucket/icons/fire.png").IsResolved());
  // The message names the second address although the first was asked for: the rewriting comes
  // before the download is refused.
  EXPECT_EQ(Rejection(Media::GetSprite("https://m.alias/icons/fire.png", false, true)),
            "Not allowed to download distant image: https://storage.region/bucket/icons/fire.png");
}

TEST_F(MediaTest, StoresPicturesAsBase64WithTheirSuffix) {
  CachedImage image("v=2", Picture(3, 5));
  const std::shared_ptr<JSONObject> json = image.ToJSON();
  EXPECT_EQ(json->Keys(), (std::vector<std::string>{"suffix", "image64"}));
  EXPECT_EQ((*json)["suffix"].Value(), "v=2");
  CachedImage read;
  read.Init(json);
  ASSERT_TRUE(read.GetSprite());
  EXPECT_EQ(read.GetSprite()->GetTexture()->Height(), 5);
  EXPECT_EQ(read.GetSprite(), read.GetSprite());  // decoded once
  CachedImage broken;
  // Text that is no Base64, with no suffix beside it, must leave an empty sprite and throw
  // nothing.
  broken.Init(std::static_pointer_cast<JSONObject>(JSONNode::Parse(R"({"image64": "%%"})")));
  EXPECT_FALSE(broken.GetSprite());

  // An empty suffix is no wildcard: it equals another empty one and nothing else, whichever side
  // it is on.
  const struct {
    const char* mine;
    const char* other;
    bool equal;
  } cases[] = {
      {"", "", true}, {"", "a", false}, {"a", "", false}, {"a", "a", true}, {"a", "b", false}};
  for (auto [mine, other, equal] : cases)
    EXPECT_EQ(CachedImage(mine, {}).SuffixEquals(other), equal) << mine << " " << other;
}

TEST_F(MediaTest, GivesEachAssetIdOneVersionAndRemembersThemAcrossRuns) {
  EXPECT_EQ(Media::VersionOf("abc"), 0x98500190u);  // MD5 90 01 50 98 ..., little-endian
  EXPECT_EQ(Media::VersionOf("city-12"), Media::VersionOf("city-12"));
  EXPECT_NE(Media::VersionOf("city-12"), Media::VersionOf("city-13"));

  Media::Init();
  std::string error;
  Ref<AssetBundle> bundle = engine->Static<Assets>().Add(
      AssetBundle::Open(test::MakeZip({{"tuning/base.json", "{}"}}), error));
  Media::CacheAssetBundle("city", "city-12", bundle);
  // The bundle is not cached again after this, so infos found below were kept across the restart.
  // Init has to run anew first.
  Restart();
  Media::Init();
  using Infos = std::pair<std::string, std::string>;
  // The name looked up is the last part of the path, "city", with the query left out.
  EXPECT_EQ(Media::GetAssetBundleInfos("https://cdn.test/bundles/city?x=1"),
            Infos("city", "city-12"));
}

}  // namespace
}  // namespace cf
