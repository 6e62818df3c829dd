#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/promise.h"

namespace cf {

/// An asset being loaded from a bundle: it resolves at the start of a later frame with the asset
/// (null when there is none of the wanted type under that name), or rejects with why the entry
/// could not be read.
using AssetBundleRequest = Promise<Ref<Asset>>;

/// A bundle of asset files downloaded as one zip archive: its entries by path
/// ("art/roof.png"). Every entry path is an asset path (see IsAssetPath): a bundle with an entry
/// that is absolute, climbs with "..", or holds a backslash is refused whole.
class AssetBundle final : public Asset {
 public:
  static void Describe(TypeBuilder<AssetBundle>& type);

  /// A bundle of the zip archive `archive`; null, with why in `error`, when it is no zip or an
  /// entry's path is refused.
  static std::unique_ptr<AssetBundle> Open(std::string_view archive, std::string& error);

  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view name) const;
  /// An entry's bytes; none when the bundle has no such entry or was unloaded.
  std::optional<std::string> LoadBytes(std::string_view name) const;
  /// The entry `name` as an asset of `wanted`, made on its first load and kept: a ".json" entry
  /// read as the assets folder's files are (its references name assets of the assets folder), a
  /// ".png" entry as a Texture2D. Null when the bundle holds no such entry or was unloaded, when
  /// the entry holds no `wanted`, or is of another kind. Throws ContentError, naming the entry and
  /// the place, when the entry is broken. Main thread.
  Ref<Asset> LoadAsset(std::string_view name, const TypeInfo& wanted);
  template <class T>
  Ref<T> LoadAsset(std::string_view name) {
    return LoadAsset(name, Engine::Current().Types().Get<T>()).template As<T>();
  }
  /// Loads as LoadAsset does, at the start of the next frame; a bundle destroyed by then rejects
  /// the request.
  AssetBundleRequest LoadAssetAsync(std::string_view name, const TypeInfo& wanted);

  /// Lets the entries go; later loads find nothing. Assets already loaded stay alive.
  void Unload() {
    entries.clear();
    loadedAssets.clear();
  }

 private:
  std::unique_ptr<Asset> Read(const std::string& name, const std::string& bytes,
                              const TypeInfo& wanted) const;

  std::map<std::string, std::string, std::less<>> entries;
  std::map<std::string, Ref<Asset>, std::less<>> loadedAssets;  ///< By entry name.
};

}  // namespace cf
