#include "backend/media.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "backend/api_response.h"
#include "backend/cached_image.h"
#include "engine/net/asset_bundle_cache.h"
#include "engine/net/http_request.h"
#include "persistence/data_cache.h"
#include "persistence/static_data_store.h"
#include "toolkit/workspace_settings.h"

namespace cf {

namespace {

/// The social network's picture of a user, by id.
constexpr const char* kGraphPictureUrl = "https://graph.facebook.com/";

struct QueuedDownload {
  std::string url;
  std::optional<std::string> etag;
  Promise<Ref<Sprite>> promise;
};

/// The media state of one engine.
struct MediaState {
  std::string aliasUrl;
  std::string regionUrl;
  std::map<std::string, Ref<AssetBundle>> ASSET_BUNDLES;
  std::map<std::string, std::string> ASSET_BUNDLE_VERSIONS;
  std::map<std::string, std::shared_ptr<JSONObject>> JSON_FILES;
  std::deque<QueuedDownload> DOWNLOAD_POOL;
  bool _initialized = false;
};

MediaState& State() { return Engine::Current().Static<MediaState>(); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

/// "medias/" + directory + "/" + name + ".json" for the id's last "/".
std::string JSONFileKey(const std::string& id) {
  const size_t slash = id.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : id.substr(0, slash);
  const std::string name = slash == std::string::npos ? id : id.substr(slash + 1);
  return std::string(Media::PATH_TO_CACHED_MEDIAS) + "/" + directory + "/" + name + ".json";
}

void StartNextDownload();

void FinishDownload() {
  MediaState& state = State();
  if (!state.DOWNLOAD_POOL.empty()) state.DOWNLOAD_POOL.pop_front();
  if (!state.DOWNLOAD_POOL.empty()) StartNextDownload();
}

void Settle(Promise<Ref<Sprite>>& promise, const std::string& url, const HttpResponse& response) {
  if (!response.error.empty()) {
    promise.Reject(PellixError(ERROR_STATUS::UNKNOWN_ERROR, response.error));
  } else if (response.status == 304) {
    promise.Resolve(Ref<Sprite>());
  } else if (response.texture) {
    std::string etag = response.GetHeader("ETag");
    if (etag.size() >= 2 && etag.front() == '"' && etag.back() == '"')
      etag = etag.substr(1, etag.size() - 2);
    if (!etag.empty()) response.texture->SetName(etag);
    const Rect whole{0, 0, static_cast<float>(response.texture->Width()),
                     static_cast<float>(response.texture->Height())};
    promise.Resolve(Engine::Current().Static<Assets>().Add(
        std::make_unique<Sprite>(response.texture, whole, glm::vec2(0, 0))));
  } else {
    promise.Reject("No image found at " + url +
                   ", responseCode: " + std::to_string(response.status));
  }
}

void StartNextDownload() {
  const QueuedDownload& head = State().DOWNLOAD_POOL.front();
  Promise<Ref<Sprite>> promise = head.promise;
  const std::string url = head.url;
  HttpRequest request = HttpRequest::GetTexture(url);
  // A download that stalls would hold up every one behind it: it ends after the back-end's
  // time-out without progress.
  request.SetTimeout(WorkspaceSettings::Instance()->requestTimeout);
  try {
    if (head.etag && !head.etag->empty()) request.SetRequestHeader("If-None-Match", *head.etag);
  } catch (const std::invalid_argument& error) {
    promise.Reject(PellixError(ERROR_STATUS::UNKNOWN_ERROR, error.what()));
    FinishDownload();
    return;
  }
  request.Send().Then([promise, url](const HttpResponse& response) mutable {
    try {
      Settle(promise, url, response);
    } catch (...) {
      promise.Reject(std::current_exception());
    }
    FinishDownload();  // whatever became of this one, the queue goes on
  });
}

}  // namespace

void Media::SetAddresses(std::string aliasUrl, std::string regionUrl) {
  MediaState& state = State();
  state.aliasUrl = std::move(aliasUrl);
  state.regionUrl = std::move(regionUrl);
}

void Media::Init() {
  MediaState& state = State();
  if (state._initialized) return;
  state._initialized = true;
  state.ASSET_BUNDLE_VERSIONS.clear();
  if (std::shared_ptr<JSONObject> versions = DataCache::GetJSONObject(ASSET_VERSIONS_CACHE_KEY))
    for (const auto& [key, value] : versions->Entries())
      state.ASSET_BUNDLE_VERSIONS[key] = value->Value();
}

std::optional<std::pair<std::string, std::string>> Media::GetSplittedURL(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::nullopt;
  const std::string rest = url.substr(scheme + 3);
  const size_t mark = rest.find('?');
  std::string id = rest.substr(0, mark);
  const std::string query = mark == std::string::npos ? "" : rest.substr(mark + 1);
  // The extension goes; a dot before the last "/" (the host's, a folder's) is no extension.
  const size_t dot = id.rfind('.');
  const size_t slash = id.rfind('/');
  if (dot != std::string::npos && slash != std::string::npos && dot > slash) id.erase(dot);
  return std::pair(id, query);
}

Promise<Ref<Sprite>> Media::GetSprite(const std::string& url, bool, bool isEditorUsing,
                                      const std::optional<std::string>& etag) {
  using Result = Promise<Ref<Sprite>>;
  if (url.empty()) return Result::Rejected(std::runtime_error("Missing url"));
  const MediaState& state = State();
  const std::string rewritten = isEditorUsing ? Replaced(url, state.aliasUrl, state.regionUrl)
                                              : Replaced(url, state.regionUrl, state.aliasUrl);
  const auto split = GetSplittedURL(rewritten);
  if (!split) return Result::Rejected(std::runtime_error("Wrong url : " + rewritten));
  if (!etag || etag->empty())
    if (Ref<Sprite> local = LoadLocalSprite(split->first)) return Result::Resolved(local);
  return Result::Rejected(
      std::runtime_error("Not allowed to download distant image: " + rewritten));
}

Promise<Ref<Sprite>> Media::DownloadProfilePicture(const std::string& url) {
  return GetSprite(url, false, false, std::nullopt);
}

Promise<Ref<Sprite>> Media::DownloadProfilePictureFacebook(const std::string& facebookId) {
  return GetSprite(std::string(kGraphPictureUrl) + facebookId + "/picture?type=large");
}

std::string Media::GetSpritePath(const std::string& spriteId) {
  return std::string(PATH_TO_CACHED_MEDIAS) + "/" + spriteId + ".json";
}

Ref<Sprite> Media::LoadLocalSprite(const std::string& spriteId) {
  Ref<DruneStaticData> store = DruneStaticData::Instance();
  const std::string key = GetSpritePath(spriteId);
  if (!store->HasKey(key)) return {};
  JSONPtr json;
  try {
    json = store->GetJSON(key);
  } catch (const JSONParseError&) {
    return {};
  }
  auto object = std::dynamic_pointer_cast<JSONObject>(json);
  if (!object) return {};
  CachedImage image;
  image.Init(object);
  return image.GetSprite();
}

Ref<Sprite> Media::CacheImage(const std::string& url, const Ref<Sprite>& sprite,
                              bool noAssetsCache) {
  if (!sprite) return {};
  const auto split = GetSplittedURL(url);
  if (!split) return sprite;
  CachedImage image(split->second, sprite);
  if (!noAssetsCache)
    DruneStaticData::Instance()->Set(GetSpritePath(split->first), image.ToJSON()->ToString());
  return sprite;
}

void Media::RemoveImage(const std::string& url) {
  if (const auto split = GetSplittedURL(url))
    DruneStaticData::Instance()->Remove(GetSpritePath(split->first));
}

Promise<Ref<Sprite>> Media::DownloadInPool(const std::string& url,
                                           const std::optional<std::string>& etag) {
  MediaState& state = State();
  Promise<Ref<Sprite>> promise;
  state.DOWNLOAD_POOL.push_back({url, etag, promise});
  if (state.DOWNLOAD_POOL.size() == 1) StartNextDownload();
  return promise;
}

size_t Media::QueuedDownloads() { return State().DOWNLOAD_POOL.size(); }

uint32_t Media::VersionOf(const std::string& assetId) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(assetId.data(), assetId.size(), digest, &length, EVP_md5(), nullptr);
  return static_cast<uint32_t>(digest[0]) | static_cast<uint32_t>(digest[1]) << 8 |
         static_cast<uint32_t>(digest[2]) << 16 | static_cast<uint32_t>(digest[3]) << 24;
}

Promise<Ref<AssetBundle>> Media::DownloadAssetBundle(const std::string& url,
                                                     const std::string& assetId) {
  return AssetBundleCache::Of(Engine::Current()).LoadFromCacheOrDownload(url, VersionOf(assetId));
}

void Media::CacheAssetBundle(const std::string& assetKey, const std::string& assetId,
                             const Ref<AssetBundle>& bundle) {
  MediaState& state = State();
  state.ASSET_BUNDLES[assetKey] = bundle;
  state.ASSET_BUNDLE_VERSIONS[assetKey] = assetId;
  auto versions = MakeJSONObject();
  for (const auto& [key, id] : state.ASSET_BUNDLE_VERSIONS) versions->Add(key, id);
  DataCache::CacheJSONObject(ASSET_VERSIONS_CACHE_KEY, versions, -1, TIME_UNIT::Milliseconds,
                             false);
}

void Media::RemoveAssetBundleVersionName(const std::string& assetKey) {
  MediaState& state = State();
  if (auto found = state.ASSET_BUNDLES.find(assetKey); found != state.ASSET_BUNDLES.end()) {
    if (found->second) found->second->Unload();
    state.ASSET_BUNDLES.erase(found);
  }
  AssetBundleCache::Of(Engine::Current()).ClearAllCachedVersions(assetKey);
}

std::pair<std::string, std::string> Media::GetAssetBundleInfos(const std::string& url) {
  const std::string name = AssetBundleCache::BundleName(url).value_or("");
  const MediaState& state = State();
  auto found = state.ASSET_BUNDLE_VERSIONS.find(name);
  return {name, found == state.ASSET_BUNDLE_VERSIONS.end() ? "" : found->second};
}

Promise<std::shared_ptr<JSONObject>> Media::GetJSONFile(const std::string& url) {
  using Result = Promise<std::shared_ptr<JSONObject>>;
  MediaState& state = State();
  if (auto found = state.JSON_FILES.find(url); found != state.JSON_FILES.end())
    return Result::Resolved(found->second);
  const auto split = GetSplittedURL(url);
  if (!split) return Result::Rejected(std::runtime_error("Wrong url : " + url));
  const std::string key = JSONFileKey(split->first);
  Ref<DruneStaticData> store = DruneStaticData::Instance();
  if (store->HasKey(key)) {
    try {
      if (auto object = std::dynamic_pointer_cast<JSONObject>(store->GetJSON(key))) {
        state.JSON_FILES[url] = object;
        return Result::Resolved(object);
      }
    } catch (const JSONParseError&) {
      // A damaged copy is downloaded again.
    }
  }
  return DownloadJSONFileFromInternet(url).Then([key](const std::shared_ptr<JSONObject>& object) {
    DruneStaticData::Instance()->Set(key, object->ToString());
    return object;
  });
}

Promise<std::shared_ptr<JSONObject>> Media::DownloadJSONFileFromInternet(const std::string& url) {
  return HttpRequest::Get(url).Send().Then([](const HttpResponse& response) {
    if (!response.error.empty()) throw std::runtime_error(response.error);
    JSONPtr parsed;
    try {
      parsed = JSONNode::Parse(response.body);
    } catch (const JSONParseError&) {
    }
    auto object = std::dynamic_pointer_cast<JSONObject>(parsed);
    if (!object) throw std::runtime_error("Fail decode text to JSONObject format.");
    return object;
  });
}

}  // namespace cf
