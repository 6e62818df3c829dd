#include "engine/net/asset_bundle.h"

#include <zip.h>

#include <memory>

namespace cf {

void AssetBundle::Describe(TypeBuilder<AssetBundle>& type) {
  type.Named("Engine.AssetBundle").Base<Asset>();
}

std::unique_ptr<AssetBundle> AssetBundle::Open(std::string_view archive, std::string& error) {
  zip_error_t zipError;
  zip_error_init(&zipError);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &zipError);
  zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
  if (!zip) {
    error = std::string("not a zip archive: ") + zip_error_strerror(&zipError);
    if (source) zip_source_free(source);
    zip_error_fini(&zipError);
    return nullptr;
  }
  zip_error_fini(&zipError);
  std::unique_ptr<zip_t, decltype(&zip_discard)> holder(zip, &zip_discard);
  auto bundle = std::make_unique<AssetBundle>();
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(zip, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
      error = "an entry cannot be read";
      return nullptr;
    }
    std::string_view name = stat.name;
    if (name.ends_with('/')) continue;  // a folder
    if (!IsAssetPath(name)) {
      error = "the entry \"" + std::string(name) + "\" would lead outside the bundle";
      return nullptr;
    }
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(zip, i, 0),
                                                            &zip_fclose);
    if (!file ||
        zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
      error = "the entry \"" + std::string(name) + "\" cannot be read";
      return nullptr;
    }
    bundle->entries.emplace(std::string(name), std::move(bytes));
  }
  return bundle;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.first);
  return names;
}

bool AssetBundle::Contains(std::string_view name) const { return entries.contains(name); }

std::optional<std::string> AssetBundle::LoadBytes(std::string_view name) const {
  auto found = entries.find(name);
  if (found == entries.end()) return std::nullopt;
  return found->second;
}

}  // namespace cf
