/*
 * Starts an asynchronous asset load only for a name the bundle holds, clearing the caller's
 * request first so that a refusal leaves no earlier one behind.
 */
#include "toolkit/asset_bundle_extensions.h"

namespace cf::AssetBundleExtensions {

bool TryGetObjectAsync(AssetBundle& bundle, std::string_view name,
                       std::optional<AssetBundleRequest>& request, const TypeInfo& wanted) {
  request.reset();
  if (!bundle.Contains(name)) return false;
  request = bundle.LoadAssetAsync(name, wanted);
  return true;
}

}  // namespace cf::AssetBundleExtensions
