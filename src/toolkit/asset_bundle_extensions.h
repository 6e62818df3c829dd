#pragma once

#include <optional>
#include <string_view>

#include "engine/net/asset_bundle.h"

/// Taking assets out of a downloaded bundle only when it has them. Main thread.
namespace cf::AssetBundleExtensions {

/// When the bundle holds `name`, loads it now as a T into `asset` (null when it holds no T) and
/// answers true; else `asset` is null and the answer false. A broken entry throws as
/// AssetBundle::LoadAsset does.
template <class T>
bool TryGetObject(AssetBundle& bundle, std::string_view name, Ref<T>& asset) {
  asset = nullptr;
  if (!bundle.Contains(name)) return false;
  asset = bundle.LoadAsset<T>(name);
  return true;
}

/// When the bundle holds `name`, starts loading it as a `wanted` and hands out the request,
/// answering true; else `request` is empty and the answer false.
bool TryGetObjectAsync(AssetBundle& bundle, std::string_view name,
                       std::optional<AssetBundleRequest>& request, const TypeInfo& wanted);
template <class T = Asset>
bool TryGetObjectAsync(AssetBundle& bundle, std::string_view name,
                       std::optional<AssetBundleRequest>& request) {
  return TryGetObjectAsync(bundle, name, request, Engine::Current().Types().Get<T>());
}

}  // namespace cf::AssetBundleExtensions
