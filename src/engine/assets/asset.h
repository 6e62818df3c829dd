#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace cf {

/// Base of shared, read-mostly content: tuning records, settings, materials, templates. An asset
/// has the path it was loaded from ("tuning/volcano"), or none when code made it.
class Asset : public Object {
 public:
  static void Describe(TypeBuilder<Asset>& type);
  const std::string& Path() const { return path; }

 protected:
  /// Runs once after the asset's fields were read.
  virtual void OnLoaded() {}

 private:
  friend class Assets;
  std::string path;
};

/// The assets of one engine, by path: a path names a file below the assets folder, without its
/// extension ("resources/Console/ConsoleTagEnablerObject" is
/// assets/resources/Console/ConsoleTagEnablerObject.json). Each is loaded on first use and kept
/// until unloaded. A JSON asset is an object whose "type" names a reflected asset type and whose
/// other keys are its fields.
class Assets {
 public:
  explicit Assets(Engine& engine);

  /// Makes an asset from a file; registered by extension (".json" is built in).
  using Loader = std::function<std::unique_ptr<Asset>(
      Assets&, const std::string& path, const std::filesystem::path& file, const TypeInfo& wanted)>;
  void AddLoader(std::string extension, Loader loader);

  /// The asset at `path` as a T; null when no file has that path or it holds no T. Throws
  /// ContentError, naming the file and the place, when the file is broken.
  template <class T>
  Ref<T> Load(std::string_view path) {
    return Load(path, engine.Types().Get<T>()).template As<T>();
  }
  Ref<Asset> Load(std::string_view path, const TypeInfo& wanted);
  bool Exists(std::string_view path) const;

  /// Adopts an asset made in code under `path` (empty: no path).
  template <class T>
  Ref<T> Add(std::unique_ptr<T> asset, std::string path = {}) {
    return Add(std::unique_ptr<Asset>(std::move(asset)), engine.Types().Get<T>(), std::move(path))
        .template As<T>();
  }
  Ref<Asset> Add(std::unique_ptr<Asset> asset, const TypeInfo& type, std::string path);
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
  Engine& GetEngine() const { return engine; }

 private:
  Engine& engine;
  std::filesystem::path folder;
  std::unordered_map<std::string, Loader> loaders;
  std::unordered_map<std::string, Ref<Asset>> byPath;
  std::vector<Ref<Asset>> loaded;
};

/// Resources by name: the assets below "resources/".
namespace Resources {
template <class T>
Ref<T> Load(std::string_view name) {
  return Engine::Current().Static<Assets>().Load<T>("resources/" + std::string(name));
}
}  // namespace Resources

}  // namespace cf
