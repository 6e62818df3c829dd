/*
 * Keeps downloaded bundles on disk and looks there before asking the network.
 * LoadFromCacheOrDownload takes a name from the URL, tries the file for that name and version, and
 * otherwise sends a GET whose handler opens, stores and registers the bundle. Names pass through
 * IsPlainFileName before a path is built from them, and FileOf relies on that.
 */
#include "engine/net/asset_bundle_cache.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/core/file_io.h"
#include "engine/net/http_request.h"

namespace cf {

namespace {

bool IsPlainFileName(std::string_view name) {
  // '.' is among the allowed characters below, so "." and ".." need a test of their own; path
  // separators fail in the loop.
  if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
  for (char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

AssetBundleCache::AssetBundleCache(Engine& owner)
    : engine(owner), folder(owner.Options().dataFolder / "bundles") {}

std::optional<std::string> AssetBundleCache::BundleName(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::nullopt;
  std::string_view rest = url.substr(scheme + 3);
  // The query goes first, so that a '/' inside it is not taken for the last one:
  // "host/art/roof.zip?v=2" becomes "host/art/roof.zip" and then "roof.zip". A URL ending in '/'
  // leaves an empty name, which is refused. Host and folders play no part in the name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  const size_t slash = rest.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;  // no path
  std::string_view name = rest.substr(slash + 1);
  if (!IsPlainFileName(name)) return std::nullopt;
  return std::string(name);
}

std::filesystem::path AssetBundleCache::FileOf(std::string_view name, uint32_t version) const {
  // The version is padded to eight hex digits: 255 gives "000000ff.zip".
  return folder / std::string(name) / fmt::format("{:08x}.zip", version);
}

bool AssetBundleCache::IsVersionCached(std::string_view name, uint32_t version) const {
  if (!IsPlainFileName(name)) return false;
  std::error_code error;
  // A file system error reads as not cached. True says only that the file is there, not that it
  // opens as a bundle.
  return std::filesystem::is_regular_file(FileOf(name, version), error);
}

bool AssetBundleCache::ClearAllCachedVersions(std::string_view name) {
  // This must come before remove_all: with an empty name or ".." the path below would be the cache
  // folder itself or its parent.
  if (!IsPlainFileName(name)) return false;
  std::error_code error;
  return std::filesystem::remove_all(folder / std::string(name), error) > 0;
}

Ref<AssetBundle> AssetBundleCache::Adopt(std::unique_ptr<AssetBundle> bundle) {
  return engine.Static<Assets>().Add(std::move(bundle));
}

Promise<Ref<AssetBundle>> AssetBundleCache::LoadFromCacheOrDownload(const std::string& url,
                                                                    uint32_t version) {
  using Result = Promise<Ref<AssetBundle>>;
  const std::optional<std::string> name = BundleName(url);
  if (!name)
    return Result::Rejected(std::runtime_error("The bundle's address names no plain file: " + url));
  const std::filesystem::path file = FileOf(*name, version);
  std::string error;
  try {
    if (std::optional<std::string> kept = ReadFile(file)) {
      if (std::unique_ptr<AssetBundle> bundle = AssetBundle::Open(*kept, error))
        return Result::Resolved(Adopt(std::move(bundle)));
      std::error_code ignored;
      std::filesystem::remove(file, ignored);  // damaged: fetch it again
    }
  } catch (const FileError&) {
    // An unreadable copy is fetched again.
  }
  return HttpRequest::Get(url).Send().Then(
      [this, url, file](const HttpResponse& response) -> Ref<AssetBundle> {
        if (!response.error.empty()) throw std::runtime_error(response.error);
        std::string why;
        // The archive is opened before it is written, so a body that is no bundle does not reach
        // the cache. The exceptions thrown in this handler reject the promise that the caller
        // holds.
        std::unique_ptr<AssetBundle> bundle = AssetBundle::Open(response.body, why);
        if (!bundle)
          throw std::runtime_error("The download is no asset bundle (" + why + "): " + url);
        std::filesystem::create_directories(file.parent_path());
        WriteFileAtomically(file, response.body);
        return Adopt(std::move(bundle));
      });
}

}  // namespace cf
