/*
 * Unpacks a zip archive into memory and turns its entries into engine assets on demand. Open
 * copies the bytes of the file entries into `entries`, so the archive is not needed afterwards.
 * LoadAsset looks in `loadedAssets` first, then has Read build the object from the bytes, adds it
 * to the engine's Assets, runs its OnLoaded and keeps the reference. LoadAssetAsync queues the
 * same call in BundleLoads, which runs it in the Loads phase. Loading goes through
 * Engine::Current(), so it needs a current engine.
 */
#include "engine/net/asset_bundle.h"

#include <fmt/format.h>
#include <zip.h>

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/render/texture.h"

namespace cf {

namespace {

/// Reads a bundled asset as the asset files are read: through its own ReadJSON and OnLoaded,
/// which only a derived class may name.
struct BundledAssetReading final : Asset {
  // Naming ReadJSON through this struct satisfies the access rule, while the member pointer still
  // has the type of Asset's own member. It can therefore be applied to an Asset that is no
  // BundledAssetReading.
  static void ReadFields(Asset& asset, const JSONObject& json, ContentReader& reader) {
    (asset.*&BundledAssetReading::ReadJSON)(json, reader);
  }
  static void Loaded(Asset& asset) { (asset.*&BundledAssetReading::OnLoaded)(); }
};

/// Loads asked for in a frame, run at the start of the next one with the other loads.
class BundleLoads {
 public:
  explicit BundleLoads(Engine& engine) {
    // The phase keeps `this`, so the object must stay at its address for as long as the engine
    // runs phases.
    engine.AddPhase(FramePhase::Loads, kOrder, [this] { Run(); });
  }
  void Add(std::function<void()> load) { pending.push_back(std::move(load)); }

 private:
  static constexpr int kOrder = 10;  // after the network's replies

  void Run() {
    // The list is emptied before the first load runs. A load whose handlers ask for more adds to
    // the fresh list, which waits for the next Run, and the vector being walked does not change.
    for (const std::function<void()>& load : std::exchange(pending, {})) load();
  }

  std::vector<std::function<void()>> pending;
};

/// The new, empty asset that the JSON object `json` describes, when it is a `wanted`.
std::unique_ptr<Asset> MakeAsset(ContentReader& reader, const JSONNode& json,
                                 const TypeInfo& wanted) {
  TypeRegistry& types = reader.types;
  if (!json.IsObject()) reader.Fail(json, "expected an object of an asset's \"type\" and fields");
  // Without a "type" the object is made as `wanted` itself and a failure points at the whole
  // object; with one, it points at the name.
  const TypeInfo* type = &wanted;
  const JSONNode* typeAt = &json;
  if (const JSONPtr named = json.Get("type")) {
    typeAt = named.get();
    if (!named->IsString()) reader.Fail(*named, "expected the full name of an asset type");
    type = types.Find(named->Value());
    if (!type) reader.Fail(*named, fmt::format("no type is named '{}'", named->Value()));
    if (!type->IsA(types.Get<Asset>()))
      reader.Fail(*named, fmt::format("{} is no asset type", type->FullName()));
    // A valid asset type that is not the wanted one is no error: null makes LoadAsset answer that
    // there is no such asset.
    if (!type->IsA(wanted)) return nullptr;
  }
  std::unique_ptr<Object> made = type->NewObject();
  if (!made)
    reader.Fail(*typeAt, fmt::format("{} cannot be made (it is abstract); name a \"type\"",
                                     type->FullName()));
  return std::unique_ptr<Asset>(dynamic_cast<Asset*>(made.release()));
}

}  // namespace

void AssetBundle::Describe(TypeBuilder<AssetBundle>& type) {
  type.Named("Engine.AssetBundle").Base<Asset>();
}

std::unique_ptr<AssetBundle> AssetBundle::Open(std::string_view archive, std::string& error) {
  zip_error_t zipError;
  zip_error_init(&zipError);
  // The 0 tells libzip not to free the buffer. It reads straight from `archive`, which must stay
  // alive until the zip handle is discarded at the end of this call.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &zipError);
  zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
  if (!zip) {
    error = std::string("not a zip archive: ") + zip_error_strerror(&zipError);
    // A failed zip_open_from_source leaves the source with the caller, while a successful one
    // hands it to the zip handle. The message is copied out before zip_error_fini releases it.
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
    // A short read is a failure too: an entry of 500 bytes that yields 300 refuses the bundle
    // instead of leaving 200 zero bytes at its end.
    if (!file ||
        zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
      error = "the entry \"" + std::string(name) + "\" cannot be read";
      return nullptr;
    }
    // If two entries share a name, emplace keeps the first.
    bundle->entries.emplace(std::string(name), std::move(bytes));
  }
  return bundle;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  // The map is ordered, so the names come out sorted and not in archive order.
  for (const auto& entry : entries) names.push_back(entry.first);
  return names;
}

bool AssetBundle::Contains(std::string_view name) const { return entries.contains(name); }

std::optional<std::string> AssetBundle::LoadBytes(std::string_view name) const {
  auto found = entries.find(name);
  if (found == entries.end()) return std::nullopt;
  return found->second;
}

std::unique_ptr<Asset> AssetBundle::Read(const std::string& name, const std::string& bytes,
                                         const TypeInfo& wanted) const {
  Engine& engine = Engine::Current();
  const std::string file = name + " (in a bundle)";
  if (name.ends_with(".json")) {
    ContentReader reader(engine.Static<Assets>(), file);
    const JSONPtr json = reader.Parse(bytes);
    std::unique_ptr<Asset> asset = MakeAsset(reader, *json, wanted);
    // MakeAsset has already refused JSON that is not an object, so AsObject has one to give here.
    if (asset) BundledAssetReading::ReadFields(*asset, *json->AsObject(), reader);
    return asset;
  }
  if (name.ends_with(".png")) {
    // Tested before decoding, so a picture asked for as an unrelated type costs no decoding. A
    // request for plain Asset passes.
    if (!engine.Types().Get<Texture2D>().IsA(wanted)) return nullptr;
    auto texture = std::make_unique<Texture2D>();
    if (!texture->LoadImage(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())))
      throw ContentError(file, {}, "the entry is no picture that can be read");
    return texture;
  }
  return nullptr;
}

Ref<Asset> AssetBundle::LoadAsset(std::string_view name, const TypeInfo& wanted) {
  // A reference whose asset was destroyed tests false, and the entry is then read anew. A living
  // asset of another type gives null, not a second asset for the same entry.
  if (auto kept = loadedAssets.find(name); kept != loadedAssets.end() && kept->second)
    return kept->second->Type().IsA(wanted) ? kept->second : nullptr;
  auto entry = entries.find(name);
  if (entry == entries.end()) return nullptr;
  std::unique_ptr<Asset> made = Read(entry->first, entry->second, wanted);
  if (!made) return nullptr;

  Engine& engine = Engine::Current();
  // The asset is registered under its real type, not under `wanted`: "art/roof.png" asked for as
  // Asset is added as a Texture2D.
  const TypeInfo* type = engine.Types().Find(std::type_index(typeid(*made)));
  if (!type)
    throw std::logic_error(std::string("asset type is not registered: ") + typeid(*made).name());
  const Ref<Asset> asset = engine.Static<Assets>().Add(std::move(made), *type, {});
  asset->SetName(entry->first);
  try {
    // OnLoaded runs once the asset has its id and name. If it throws, the asset is taken out of
    // the engine again; as it is not yet in `loadedAssets`, the next call starts afresh.
    BundledAssetReading::Loaded(*asset);
  } catch (...) {
    engine.Objects().Remove(asset.Id());
    throw;
  }
  loadedAssets[entry->first] = asset;
  return asset;
}

AssetBundleRequest AssetBundle::LoadAssetAsync(std::string_view name, const TypeInfo& wanted) {
  AssetBundleRequest request;
  // The lambda copies the name, because the caller's view may be gone when it runs, but it keeps
  // only the address of `wanted`, so that TypeInfo must still exist then. `self` tests false once
  // the bundle is destroyed.
  const Ref<AssetBundle> self(this);
  Engine::Current().Static<BundleLoads>().Add(
      [self, request, name = std::string(name), wanted = &wanted]() mutable {
        if (!self) {
          request.Reject("the bundle was destroyed before \"" + name + "\" was loaded");
          return;
        }
        try {
          // A null result also resolves the request; only an exception rejects it.
          request.Resolve(self->LoadAsset(name, *wanted));
        } catch (...) {
          request.Reject(std::current_exception());
        }
      });
  return request;
}

}  // namespace cf
