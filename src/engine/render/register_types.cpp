/*
 * Makes the render types known to the reflection registry and ties file extensions to the code
 * that builds assets from them. Registering types needs only the registry, while the loaders go
 * into one engine's assets and are added when RenderSystem attaches a device. Each loader is a
 * small make function wrapped by LoaderOf, which first checks that the asset wanted is of a kind
 * the file can give.
 */
#include "engine/render/register_types.h"

#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"

namespace cf::render {

void RegisterTypes(TypeRegistry& types) {
  // Enumerators are registered one by one under explicit strings, so a new one stays unknown to
  // the registry until it gets a Value line here.
  types.Enum<FilterMode>("Engine.FilterMode")
      .Value("Point", FilterMode::Point)
      .Value("Bilinear", FilterMode::Bilinear);
  types.Enum<WrapMode>("Engine.WrapMode")
      .Value("Clamp", WrapMode::Clamp)
      .Value("Repeat", WrapMode::Repeat);
  types.Enum<CameraClearFlags>("Engine.CameraClearFlags")
      .Value("SolidColor", CameraClearFlags::SolidColor)
      .Value("Depth", CameraClearFlags::Depth)
      .Value("Nothing", CameraClearFlags::Nothing);
  types.Enum<LightShadows>("Engine.LightShadows")
      .Value("None", LightShadows::None)
      .Value("Soft", LightShadows::Soft);
  types.Enum<TextAnchor>("Engine.TextAnchor")
      .Value("UpperLeft", TextAnchor::UpperLeft)
      .Value("UpperCenter", TextAnchor::UpperCenter)
      .Value("UpperRight", TextAnchor::UpperRight)
      .Value("MiddleLeft", TextAnchor::MiddleLeft)
      .Value("MiddleCenter", TextAnchor::MiddleCenter)
      .Value("MiddleRight", TextAnchor::MiddleRight)
      .Value("LowerLeft", TextAnchor::LowerLeft)
      .Value("LowerCenter", TextAnchor::LowerCenter)
      .Value("LowerRight", TextAnchor::LowerRight);
  types.Enum<TextAlignment>("Engine.TextAlignment")
      .Value("Left", TextAlignment::Left)
      .Value("Center", TextAlignment::Center)
      .Value("Right", TextAlignment::Right);

  // No names are given here: a type brings its name and fields in its own Describe, as MeshFilter
  // does with "Engine.MeshFilter".
  types.Register<Texture2D>();
  types.Register<RenderTexture>();
  types.Register<Shader>();
  types.Register<Material>();
  types.Register<Mesh>();
  types.Register<Sprite>();
  types.Register<Font>();
  types.Register<Camera>();
  types.Register<MeshFilter>();
  types.Register<MeshRenderer>();
  types.Register<Light>();
  types.Register<TrailRenderer>();
  types.Register<ParticleRenderer>();
  types.Register<TextMesh>();
}

namespace {

/// A loader of files that hold a T: it makes nothing when something else is wanted.
template <class T, class Make>
Assets::Loader LoaderOf(Make make) {
  // Captures `make` by value, since the loader is kept and called long after LoaderOf has
  // returned.
  return [make](Assets& assets, const std::string& path, const std::filesystem::path& file,
                const TypeInfo& wanted) -> std::unique_ptr<Asset> {
    // Asks whether a T can serve as the wanted type, not the reverse, so wanting a base of T
    // passes too. Wanting a Shader from a ".png" gives null before the file is read.
    if (!assets.GetEngine().Types().Get<T>().IsA(wanted)) return nullptr;
    return make(path, file);
  };
}

}  // namespace

void AddLoaders(Engine& engine) {
  Assets& assets = engine.Static<Assets>();
  assets.AddLoader(".png", LoaderOf<Texture2D>([](const std::string& path, const auto& file) {
                     std::unique_ptr<Texture2D> texture = LoadTextureFile(file);
                     // Null from a loader already means that another type was wanted, so a picture
                     // that can't be read is reported by throwing.
                     if (!texture)
                       throw ContentError(file.generic_string(), {},
                                          "the file is no picture that can be read (" + path + ")");
                     return texture;
                   }));
  assets.AddLoader(".glsl", LoaderOf<Shader>([](const std::string& path, const auto& file) {
                     return std::make_unique<Shader>(path, Shader::ReadSource(file));
                   }));
  assets.AddLoader(".ttf", LoaderOf<Font>([](const std::string&, const auto& file) {
                     return Font::FromFile(file);
                   }));
}

}  // namespace cf::render
