#pragma once

// The types a built city scene holds, from the engine up to the game: its camera, volcano,
// buildings, traffic and input. For tests that load the cities the build made.

#include "engine/animation/register_types.h"
#include "engine/core/engine.h"
#include "engine/particles/register_types.h"
#include "engine/physics/register_types.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "engine/ui/register_types.h"
#include "framework/register_types.h"
#include "game/register_types.h"
#include "geometry/register_types.h"
#include "startup/register_types.h"
#include "toolkit/register_types.h"

namespace cf::test {

/// Registers those types with the engine and lets its world load scenes from files.
inline void RegisterCityTypes(Engine& engine) {
  scene::RegisterTypes(engine.Types());
  animation::RegisterTypes(engine.Types());
  RegisterPhysicsTypes(engine.Types());
  RegisterParticleTypes(engine.Types());
  geometry::RegisterTypes(engine.Types());
  toolkit::RegisterTypes(engine.Types());
  ui::RegisterTypes(engine.Types());
  startup::RegisterStartup(engine);
  framework::RegisterTypes(engine.Types());
  game::RegisterTypes(engine.Types());
  UseSceneFiles(World::Of(engine));
}

}  // namespace cf::test
