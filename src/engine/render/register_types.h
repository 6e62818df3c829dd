#pragma once

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace cf::render {

/// Registers the reflected types and choices of this folder: textures, render textures,
/// shaders, materials, meshes, sprites, fonts, cameras, lights and renderers, so that content can
/// name them.
void RegisterTypes(TypeRegistry& types);
/// Gives the engine's assets the loaders of ".png" pictures, ".glsl" shaders and ".ttf" fonts.
void AddLoaders(Engine& engine);

}  // namespace cf::render
