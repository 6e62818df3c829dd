#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/json.h"
#include "engine/core/promise.h"
#include "engine/net/asset_bundle.h"
#include "engine/render/sprite.h"

namespace cf {

/// Pictures, JSON files and asset bundles addressed by URL, with local copies: pictures and JSON
/// files as JSON texts in the static data store (DruneStaticData) under "medias/...", bundles in
/// the engine's bundle cache under a version made from an id. Pictures are answered from the
/// local copy only; a separate download queue fetches them one at a time, revalidated by ETag.
/// The state is the engine's; main thread.
class Media {
 public:
  static constexpr const char* ASSET_VERSIONS_CACHE_KEY = "ASSET_VERSIONS_CACHE_KEY";
  static constexpr const char* PATH_TO_CACHED_MEDIAS = "medias";

  /// The media store's two addresses, from the settings: the short alias and the storage
  /// region's. Picture URLs on one are rewritten to the other; an empty one rewrites nothing.
  static void SetAddresses(std::string aliasUrl, std::string regionUrl);

  /// Once a run: reads the remembered bundle versions from the data cache.
  static void Init();

  /// (id, query) of a URL: the part after "://" up to "?", less its extension (from the last "."
  /// of its last "/"-separated part on), and the text after "?" (or empty). None without "://".
  static std::optional<std::pair<std::string, std::string>> GetSplittedURL(const std::string& url);

  /// The local copy of the picture at `url`. Rejects with "Missing url" without one, "Wrong url
  /// : " + url when it has no "://", and "Not allowed to download distant image: " + url when
  /// there is no local copy or an etag is given: nothing is downloaded here. `isEditorUsing`
  /// picks the media store's address that the URL is rewritten to.
  static Promise<Ref<Sprite>> GetSprite(const std::string& url, bool unused = false,
                                        bool isEditorUsing = false,
                                        const std::optional<std::string>& etag = std::nullopt);
  static Promise<Ref<Sprite>> DownloadProfilePicture(const std::string& url);
  static Promise<Ref<Sprite>> DownloadProfilePictureFacebook(const std::string& facebookId);

  /// "medias/" + id + ".json": the static data store's key of a picture's copy.
  static std::string GetSpritePath(const std::string& spriteId);
  /// The stored picture of the id, or null.
  static Ref<Sprite> LoadLocalSprite(const std::string& spriteId);
  /// Stores the picture of `url` (unless `noAssetsCache`) and returns it; null for no sprite.
  static Ref<Sprite> CacheImage(const std::string& url, const Ref<Sprite>& sprite,
                                bool noAssetsCache = false);
  static void RemoveImage(const std::string& url);

  /// Queues a download of the picture at `url`, one at a time in arrival order. Resolves with
  /// a sprite (pivot (0, 0)) whose texture is named after the reply's ETag without its quotes,
  /// or with null on 304 (the caller's copy is current). Rejects with a PellixError
  /// UNKNOWN_ERROR on a failed exchange (one without progress for the workspace settings'
  /// `requestTimeout` fails with "Request timeout"), and with "No image found at ..." when no
  /// picture came. Whatever the outcome, the next download then starts.
  static Promise<Ref<Sprite>> DownloadInPool(const std::string& url,
                                             const std::optional<std::string>& etag = std::nullopt);

  /// The bundle at `url`, from the bundle cache or downloaded, at the version of `assetId`.
  static Promise<Ref<AssetBundle>> DownloadAssetBundle(const std::string& url,
                                                       const std::string& assetId);
  /// The version of an asset id: the first four bytes of the MD5 digest of its UTF-8 bytes, as a
  /// little-endian integer.
  static uint32_t VersionOf(const std::string& assetId);
  /// Remembers the bundle and its id under `assetKey` and stores the versions.
  static void CacheAssetBundle(const std::string& assetKey, const std::string& assetId,
                               const Ref<AssetBundle>& bundle);
  /// Unloads the remembered bundle of `assetKey` and clears its cached versions; the versions
  /// keep their entry.
  static void RemoveAssetBundleVersionName(const std::string& assetKey);
  /// The bundle cache's name of the bundle at `url` and the id remembered under it, if any.
  static std::pair<std::string, std::string> GetAssetBundleInfos(const std::string& url);

  /// The JSON file at `url`: met before in this run, else the local copy, else downloaded (and
  /// then stored as the local copy).
  static Promise<std::shared_ptr<JSONObject>> GetJSONFile(const std::string& url);
  /// Downloads the JSON object at `url`; "Fail decode text to JSONObject format." when the
  /// reply is none.
  static Promise<std::shared_ptr<JSONObject>> DownloadJSONFileFromInternet(const std::string& url);

  /// Downloads waiting in the queue, the one under way first.
  static size_t QueuedDownloads();
};

}  // namespace cf
