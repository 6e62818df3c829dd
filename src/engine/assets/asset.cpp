/*
 * Turns asset paths into shared, live objects. A path is checked, looked up among the assets
 * already loaded, matched to a file through the registered extensions, and built by that
 * extension's loader; the result goes to the engine's object table, which owns it, while `byPath`
 * and `loaded` keep handles. JSON assets are read through ContentReader, whose references call
 * back into Assets::Load, so one load can nest others. The `loading` stack tracks that nesting and
 * exposes a load that reaches itself.
 */
#include "engine/assets/asset.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/core/value_types.h"

namespace cf {

std::string ReadContentFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // Inserting an empty file sets the fail bit on `text`, not on `in`, so an empty file gives an
  // empty string instead of an error.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) throw ContentError(file.generic_string(), {}, "the file cannot be read");
  return std::move(text).str();
}

void Asset::Describe(TypeBuilder<Asset>& type) { type.Named("Engine.Asset").Base<Object>(); }

void Asset::ReadJSON(const JSONObject& json, ContentReader& reader) {
  // The lookup uses the object's dynamic type, so this one base method fills the fields of
  // whichever derived asset is being read.
  const TypeInfo* type = reader.types.Find(std::type_index(typeid(*this)));
  if (!type)
    throw std::logic_error(std::string("asset type is not registered: ") + typeid(*this).name());
  void* self = type->FromObject(*this);
  for (const auto& [key, value] : json.Entries()) {
    // MakeJSONAsset has already used this key to choose the type.
    if (key == "type") continue;
    const TypeInfo* declaredBy = nullptr;
    const FieldInfo* field = type->FindField(key, &declaredBy);
    if (!field) reader.Fail(*value, fmt::format("{} has no field '{}'", type->FullName(), key));
    // An inherited field belongs to the base that declares it, so the object pointer is moved to
    // that base first. Reading a reference field here can load another asset before this one is
    // finished.
    field->type->Read(field->In(type->Upcast(self, *declaredBy)), *value, reader);
  }
}

bool IsAssetPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
    return false;
  // The bound is `<=` so that a trailing slash still yields one more, empty part: "a/" is refused
  // at start 2, while "a/b" checks "a" and "b" and stops at start 4.
  for (size_t start = 0; start <= path.size();) {
    // std::min turns the npos of the last part into the end of the path.
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

// ContentReader -----------------------------------------------------------------------------------

ContentReader::ContentReader(Assets& owner, std::string fileName)
    : ReadContext(owner.GetEngine().Types()), assets(owner), file(std::move(fileName)) {}

Ref<Object> ContentReader::ResolveReference(const JSONNode& name, const TypeInfo& wanted) {
  if (wanted.IsA(types.Get<Asset>())) return ResolveAsset(name, wanted);
  FailAt(name.Position(),
         fmt::format("a {} cannot be referred to here; only assets can", wanted.FullName()));
}

void ContentReader::Fail(const JSONNode& at, const std::string& message) {
  throw ContentError(file, at.Position(), message);
}

void ContentReader::FailAt(SourcePosition at, const std::string& message) const {
  throw ContentError(file, at, message);
}

Ref<Asset> ContentReader::ResolveAsset(const JSONNode& name, const TypeInfo& wanted) {
  if (!name.IsString()) Fail(name, "expected an asset path text");
  const std::string path = name.Value();
  if (!IsAssetPath(path))
    Fail(name,
         fmt::format("'{}' is no asset path (a relative path inside the assets folder)", path));
  // Load makes the same check, but only here is the place of the reference known, so the fault can
  // point at it.
  if (assets.IsLoading(path))
    Fail(name, fmt::format("'{}' contains itself: {}", path, assets.LoadChain(path)));
  // Load returns null both for a missing asset and for one of another type; the Exists call below
  // tells the two apart for the message.
  if (Ref<Asset> found = assets.Load(path, wanted)) return found;
  if (assets.Exists(path)) Fail(name, fmt::format("'{}' holds no {}", path, wanted.FullName()));
  FailAt(name.Position(), fmt::format("no asset at '{}'", path));
}

JSONPtr ContentReader::Parse(std::string_view text) const {
  try {
    return JSONNode::Parse(text);
  } catch (const JSONParseError& error) {
    // The parser knows the place but not the file, so its error is rethrown as a ContentError that
    // names both.
    FailAt(error.where, error.what());
  }
}

// Assets ------------------------------------------------------------------------------------------

namespace {

// Makes the object with its fields still unread. A "type" that is unknown or no asset type is a
// fault in the file, but a proper asset type that is no `wanted` returns null, which callers treat
// as "holds no such asset".
std::unique_ptr<Asset> MakeJSONAsset(ContentReader& reader, const JSONNode& json,
                                     const TypeInfo& wanted) {
  TypeRegistry& types = reader.types;
  if (!json.IsObject()) reader.Fail(json, "expected an object of an asset's \"type\" and fields");
  const TypeInfo* type = &wanted;
  const JSONNode* typeAt = &json;
  if (const JSONPtr named = json.Get("type")) {
    typeAt = named.get();
    if (!named->IsString()) reader.Fail(*named, "expected the full name of an asset type");
    type = types.Find(named->Value());
    if (!type) reader.Fail(*named, fmt::format("no type is named '{}'", named->Value()));
    if (!type->IsA(types.Get<Asset>()))
      reader.Fail(*named, fmt::format("{} is no asset type", type->FullName()));
    if (!type->IsA(wanted)) return nullptr;
  }
  std::unique_ptr<Object> made = type->NewObject();
  if (!made)
    reader.Fail(*typeAt, fmt::format("{} cannot be made (it is abstract); name a \"type\"",
                                     type->FullName()));
  return std::unique_ptr<Asset>(dynamic_cast<Asset*>(made.release()));
}

}  // namespace

Assets::Assets(Engine& owner)
    : engine(owner),
      folder(owner.Options().assetsFolder),
      generatedFolder(owner.Options().generatedAssetsFolder) {
  // Registered first, so where several files in one folder share a path, the .json file is the one
  // found.
  AddLoader(".json",
            [](Assets& assets, const std::string&, const std::filesystem::path& file,
               const TypeInfo& wanted) -> std::unique_ptr<Asset> {
              return assets.ReadJSON(ReadContentFile(file), file.generic_string(), wanted);
            });
}

void Assets::AddLoader(std::string extension, Loader loader) {
  for (auto& [known, existing] : loaders)
    if (known == extension) {
      // Replacing in place keeps the extension's position, and with it the order in which FileOf
      // tries files.
      existing = std::move(loader);
      return;
    }
  loaders.emplace_back(std::move(extension), std::move(loader));
}

std::filesystem::path Assets::FileOf(std::string_view path) const {
  if (!IsAssetPath(path)) return {};
  // Folders are the outer loop, so a file in the assets folder under any known extension wins over
  // every generated one.
  for (const std::filesystem::path* root : {&folder, &generatedFolder}) {
    if (root->empty()) continue;
    for (const auto& [extension, loader] : loaders) {
      // The extension is appended, not substituted, so a dot in the path survives: "a.b" becomes
      // "a.b.json".
      std::filesystem::path file = *root / (std::string(path) + extension);
      std::error_code error;
      // The error_code overload returns false where the other would throw, so an unreachable file
      // counts as absent.
      if (std::filesystem::is_regular_file(file, error)) return file;
    }
  }
  return {};
}

bool Assets::Exists(std::string_view path) const {
  if (!IsAssetPath(path)) return false;
  auto found = byPath.find(std::string(path));
  // The handle is tested too, because its object may have been removed. An asset added by code has
  // no file and is found only through `byPath`.
  return (found != byPath.end() && found->second) || !FileOf(path).empty();
}

bool Assets::IsLoading(std::string_view path) const {
  return std::find(loading.begin(), loading.end(), path) != loading.end();
}

std::string Assets::LoadChain(std::string_view path) const {
  std::string chain;
  // Starting at `path` leaves out the loads that merely led into the cycle: with x, a and b
  // loading, asking for a gives "a -> b -> a".
  auto from = std::find(loading.begin(), loading.end(), path);
  for (auto at = from; at != loading.end(); ++at) chain += *at + " -> ";
  return chain + std::string(path);
}

Ref<Asset> Assets::Load(std::string_view path, const TypeInfo& wanted) {
  if (!IsAssetPath(path))
    throw std::invalid_argument(
        fmt::format("'{}' is no asset path (a relative path inside the assets folder)", path));
  const std::string key(path);
  if (auto found = byPath.find(key); found != byPath.end()) {
    // A live asset of another type answers null without reading the file again. A handle whose
    // object is gone is dropped below, and the file is loaded afresh.
    if (Asset* asset = found->second.Get())
      return asset->Type().IsA(wanted) ? Ref<Asset>(asset) : nullptr;
    byPath.erase(found);
  }
  const std::filesystem::path file = FileOf(key);
  if (file.empty()) return nullptr;
  if (IsLoading(key))
    throw ContentError(file.generic_string(), {},
                       fmt::format("'{}' contains itself: {}", key, LoadChain(key)));
  const std::string extension = file.extension().string();
  auto loader = std::find_if(loaders.begin(), loaders.end(),
                             [&](const auto& entry) { return entry.first == extension; });

  std::unique_ptr<Asset> made;
  // The loader may call Load for the assets it refers to, so the path stays on the stack while it
  // runs. It must come off on failure too, or later loads of this path would be reported as
  // cycles.
  loading.push_back(key);
  try {
    made = loader->second(*this, key, file, wanted);
  } catch (...) {
    loading.pop_back();
    throw;
  }
  loading.pop_back();
  if (!made) return nullptr;

  const Ref<Asset> ref = AdoptLoaded(std::move(made), key, key);
  // A loader may return an asset that is no `wanted`; it stays loaded under its path, but this
  // caller gets null.
  return ref->Type().IsA(wanted) ? ref : nullptr;
}

std::unique_ptr<Asset> Assets::ReadJSON(std::string_view text, const std::string& file,
                                        const TypeInfo& wanted) {
  ContentReader reader(*this, file);
  const JSONPtr json = reader.Parse(text);
  std::unique_ptr<Asset> asset = MakeJSONAsset(reader, *json, wanted);
  // MakeJSONAsset has refused anything but an object, so AsObject has one to give. If a field
  // fails, the unique_ptr frees the half-read asset, which no table knows yet.
  if (asset) asset->ReadJSON(*json->AsObject(), reader);
  return asset;
}

Ref<Asset> Assets::AddLoaded(std::unique_ptr<Asset> asset, std::string name) {
  return AdoptLoaded(std::move(asset), {}, std::move(name));
}

Ref<Asset> Assets::AdoptLoaded(std::unique_ptr<Asset> made, const std::string& path,
                               std::string name) {
  const TypeInfo* type = engine.Types().Find(std::type_index(typeid(*made)));
  if (!type)
    throw std::logic_error(std::string("asset type is not registered: ") + typeid(*made).name());
  auto& adopted = static_cast<Asset&>(engine.Objects().Adopt(std::move(made), *type));
  const Ref<Asset> ref(&adopted);
  adopted.path = path;
  adopted.SetName(std::move(name));
  try {
    adopted.OnLoaded();
  } catch (...) {
    // The asset is entered in `byPath` and `loaded` only after OnLoaded succeeds, so removing the
    // object is all the undoing needed.
    engine.Objects().Remove(ref.Id());
    throw;
  }
  if (!path.empty()) byPath[path] = ref;
  loaded.push_back(ref);
  return ref;
}

// Unlike AdoptLoaded, this does not run OnLoaded, and it takes the type from the caller instead of
// looking it up.
Ref<Asset> Assets::Add(std::unique_ptr<Asset> asset, const TypeInfo& type, std::string path) {
  if (!path.empty()) {
    if (!IsAssetPath(path)) throw std::invalid_argument(fmt::format("'{}' is no asset path", path));
    // Only a live asset blocks the path; a handle to a removed object is overwritten below.
    if (auto found = byPath.find(path); found != byPath.end() && found->second)
      throw std::invalid_argument(fmt::format("an asset is already loaded at '{}'", path));
  }
  auto& adopted = static_cast<Asset&>(engine.Objects().Adopt(std::move(asset), type));
  const Ref<Asset> ref(&adopted);
  adopted.path = path;
  adopted.SetName(path);
  if (!path.empty()) byPath[path] = ref;
  loaded.push_back(ref);
  return ref;
}

void Assets::Unload(std::string_view path) {
  auto found = byPath.find(std::string(path));
  if (found == byPath.end()) return;
  // Copied because erasing the entry destroys the handle stored in it. Both tables are cleared
  // before OnUnloaded runs, so the asset can no longer be found by path at that point.
  const Ref<Asset> asset = found->second;
  byPath.erase(found);
  std::erase(loaded, asset);
  if (Asset* live = asset.Get()) {
    live->OnUnloaded();
    engine.Objects().Remove(asset.Id());
  }
}

namespace assets {
void RegisterTypes(TypeRegistry& types) { types.Register<Asset>(); }
}  // namespace assets

}  // namespace cf
