#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"

namespace cf {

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
  /// Lets the entries go; later loads find nothing.
  void Unload() { entries.clear(); }

 private:
  std::map<std::string, std::string, std::less<>> entries;
};

}  // namespace cf
