#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace cf {

class Assets;
class ContentReader;

/// Base of shared, read-mostly content: tuning records, settings, materials, templates. An asset
/// has the path it was loaded from ("tuning/volcano"), or none when code made it.
class Asset : public Object {
 public:
  static void Describe(TypeBuilder<Asset>& type);
  const std::string& Path() const { return path; }

 protected:
  /// Reads the asset from its JSON object, "type" aside. By default every other key names a
  /// reflected field; an unknown key is a fault.
  virtual void ReadJSON(const JSONObject& json, ContentReader& reader);
  /// Runs once after the asset's fields were read.
  virtual void OnLoaded() {}
  /// Runs when the asset is unloaded, before it goes (not at the engine's end).
  virtual void OnUnloaded() {}

 private:
  friend class Assets;
  std::string path;
};

/// Whether `path` names a file inside the assets folder: relative, "/"-separated, with no empty,
/// "." or ".." part, no backslash and no NUL.
bool IsAssetPath(std::string_view path);

/// The whole text of the content file `file`. Throws ContentError naming the file when it cannot
/// be read.
std::string ReadContentFile(const std::filesystem::path& file);

/// Reads one content file: faults name the file and the place, and references name assets by
/// path. Loaders of scene objects extend it to resolve object paths too.
class ContentReader : public ReadContext {
 public:
  /// `file` is how faults name the file.
  ContentReader(Assets& assets, std::string file);

  /// An asset by path (`name` is its text); other references fail here.
  Ref<Object> ResolveReference(const JSONNode& name, const TypeInfo& wanted) override;
  [[noreturn]] void Fail(const JSONNode& at, const std::string& message) override;
  [[noreturn]] void FailAt(SourcePosition at, const std::string& message) const;

  /// The asset that the path text `name` names, as a `wanted`; fails at `name` when it is no
  /// asset path, no such asset exists, or it is still loading (a cycle).
  Ref<Asset> ResolveAsset(const JSONNode& name, const TypeInfo& wanted);
  /// Parses the text of this reader's file, failing with the parser's place.
  JSONPtr Parse(std::string_view text) const;

  const std::string& File() const { return file; }
  Assets& GetAssets() const { return assets; }

 private:
  Assets& assets;
  std::string file;
};

/// The assets of one engine, by path: a path names a file below the assets folder
/// (`engine.Options().assetsFolder`), without its extension ("resources/Console/TagEnabler" is
/// assets/resources/Console/TagEnabler.json), or else below the generated assets folder
/// (`engine.Options().generatedAssetsFolder`), where the build puts what it makes from the assets.
/// Each is loaded on first use and kept until unloaded. A JSON asset is an object whose "type"
/// names a reflected asset type (the wanted one when absent) and whose other keys are its fields.
/// Main thread only.
class Assets {
 public:
  explicit Assets(Engine& engine);
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  /// Makes an asset from a file; registered by extension (".json" is built in). Returns null when
  /// the file holds no `wanted`.
  using Loader = std::function<std::unique_ptr<Asset>(
      Assets&, const std::string& path, const std::filesystem::path& file, const TypeInfo& wanted)>;
  void AddLoader(std::string extension, Loader loader);

  /// The asset at `path` as a T; null when no file has that path or it holds no T. Throws
  /// ContentError, naming the file and the place, when the file is broken, and
  /// std::invalid_argument when `path` is no asset path (see IsAssetPath).
  template <class T>
  Ref<T> Load(std::string_view path) {
    return Load(path, engine.Types().Get<T>()).template As<T>();
  }
  Ref<Asset> Load(std::string_view path, const TypeInfo& wanted);
  bool Exists(std::string_view path) const;
  /// The file that holds `path`, or empty when there is none.
  std::filesystem::path FileOf(std::string_view path) const;

  /// Whether `path` is being loaded now (it may not be loaded again until done), and the chain
  /// of loads that leads to it ("templates/a -> templates/b -> templates/a"), for faults.
  bool IsLoading(std::string_view path) const;
  std::string LoadChain(std::string_view path) const;

  /// Adopts an asset made in code under `path` (empty: no path).
  template <class T>
  Ref<T> Add(std::unique_ptr<T> asset, std::string path = {}) {
    return Add(std::unique_ptr<Asset>(std::move(asset)), engine.Types().Get<T>(), std::move(path))
        .template As<T>();
  }
  Ref<Asset> Add(std::unique_ptr<Asset> asset, const TypeInfo& type, std::string path);

  /// Makes the asset that a JSON text describes, as an asset file is read (`file` names it in
  /// faults), not yet adopted; null when the text holds no `wanted`. Throws ContentError.
  std::unique_ptr<Asset> ReadJSON(std::string_view text, const std::string& file,
                                  const TypeInfo& wanted);
  /// Adopts an asset read from outside the assets folder, with no path, under `name`, and runs
  /// its OnLoaded; when that throws, the asset goes again and the exception passes on.
  Ref<Asset> AddLoaded(std::unique_ptr<Asset> asset, std::string name);
  /// A new empty asset of type T, adopted, with no path.
  template <class T>
  Ref<T> Create() {
    return Add(std::make_unique<T>());
  }

  /// Every loaded asset that is a T, in load order.
  template <class T>
  std::vector<Ref<T>> Loaded() const {
    std::vector<Ref<T>> found;
    for (const Ref<Asset>& asset : loaded)
      if (T* match = dynamic_cast<T*>(asset.Get())) found.emplace_back(match);
    return found;
  }

  void Unload(std::string_view path);

  const std::filesystem::path& Folder() const { return folder; }
  /// Searched after Folder(); empty when there is none.
  const std::filesystem::path& GeneratedFolder() const { return generatedFolder; }
  Engine& GetEngine() const { return engine; }

 private:
  /// Adopts a loaded asset under `path` (empty: none) and `name`, and runs its OnLoaded.
  Ref<Asset> AdoptLoaded(std::unique_ptr<Asset> made, const std::string& path, std::string name);

  Engine& engine;
  std::filesystem::path folder;
  std::filesystem::path generatedFolder;
  std::vector<std::pair<std::string, Loader>> loaders;  ///< By extension, in order of trial.
  std::unordered_map<std::string, Ref<Asset>> byPath;
  std::vector<Ref<Asset>> loaded;
  std::vector<std::string> loading;  ///< Paths being loaded, outermost first.
};

/// Resources by name: the assets below "resources/".
namespace Resources {
template <class T>
Ref<T> Load(std::string_view name) {
  return Engine::Current().Static<Assets>().Load<T>("resources/" + std::string(name));
}
}  // namespace Resources

namespace assets {
/// Registers the reflected types of this folder.
void RegisterTypes(TypeRegistry& types);
}  // namespace assets

}  // namespace cf
