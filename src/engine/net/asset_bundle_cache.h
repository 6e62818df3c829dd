#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/promise.h"
#include "engine/net/asset_bundle.h"

namespace cf {

/// The versioned cache of downloaded asset bundles, in "<dataFolder>/bundles": a bundle is kept
/// under its name (the last part of its URL's path, without the query) and a version, as
/// "<name>/<version in hex>.zip", so a new version is downloaded once and old ones stay until
/// cleared. An engine static; main thread.
///
/// Nothing from outside can lead out of the cache folder: a URL whose name is not a plain file
/// name (letters, digits, "-", "_" and ".", not "." or "..") is refused, and bundle entries are
/// checked as AssetBundle::Open says.
class AssetBundleCache {
 public:
  explicit AssetBundleCache(Engine& engine);
  static AssetBundleCache& Of(Engine& engine) { return engine.Static<AssetBundleCache>(); }

  /// Whether the cache can be used; it is as soon as it exists.
  bool Ready() const { return true; }
  const std::filesystem::path& Folder() const { return folder; }

  /// The bundle of `url` at `version`: from the cache when held, else downloaded (a plain GET)
  /// and kept. Rejects with the download's error text, or with why the URL or the archive is
  /// refused; a refused archive is not kept.
  Promise<Ref<AssetBundle>> LoadFromCacheOrDownload(const std::string& url, uint32_t version);
  bool IsVersionCached(std::string_view name, uint32_t version) const;
  /// Removes every cached version of the bundle `name`; false when none was held or the name is
  /// refused.
  bool ClearAllCachedVersions(std::string_view name);

  /// The cache name of the bundle at `url`, or none when it is refused.
  static std::optional<std::string> BundleName(std::string_view url);

 private:
  std::filesystem::path FileOf(std::string_view name, uint32_t version) const;
  Ref<AssetBundle> Adopt(std::unique_ptr<AssetBundle> bundle);

  Engine& engine;
  std::filesystem::path folder;
};

}  // namespace cf
