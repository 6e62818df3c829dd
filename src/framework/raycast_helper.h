#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/ray.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"

/// Ray and sphere casts through the engine's physics that pass over triggers, whole layers and
/// given colliders, and bit operations on 32-bit layer masks (bit n for layer n). A cast meets
/// at most kMaxHits colliders, the nearest first; those beyond are not seen. Main thread.
namespace cf::RaycastHelper {

inline constexpr int kMaxHits = 64;

/// Whether any collider along the ray, up to `maxDistance` and on any layer (triggers too), is
/// on layer `layer`.
bool RaycastHas(const Ray& ray, float maxDistance, int layer);

// The filtered casts gather every collider along the way, triggers too, on all layers. A hit is
// accepted when its collider is no trigger (or `checkTrigger` is set), its layer is not in
// `excludeLayers` and it is not one of `excludeColliders`.

/// The transforms of the accepted hits on a layer of `layerMask`, nearest first by the distance
/// from the ray's origin to each transform's position.
std::vector<Ref<Transform>> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                       uint32_t excludeLayers = 0,
                                       std::span<const Ref<Collider>> excludeColliders = {},
                                       bool checkTrigger = false);
/// The transform of the accepted hit whose point is nearest the ray's origin, with `hit` set to
/// it, or null with `hit` cleared. It is null too when that hit is on a layer outside
/// `layerMask`: a nearer accepted hit on another layer hides a farther one on a wanted layer.
Ref<Transform> RaycastFirst(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                            uint32_t excludeLayers = 0,
                            std::span<const Ref<Collider>> excludeColliders = {},
                            bool checkTrigger = false);
/// The same over a ball of `radius` swept along the ray.
Ref<Transform> SphereCastFirst(const Ray& ray, float radius, float maxDistance, uint32_t layerMask,
                               RaycastHit& hit, uint32_t excludeLayers = 0,
                               std::span<const Ref<Collider>> excludeColliders = {},
                               bool checkTrigger = false);

/// Whether bit `layer` is set in `mask`.
bool Contains(uint32_t mask, int layer);
/// Sets bit `layer` in `mask`.
void Add(uint32_t& mask, int layer);
/// Whether the hit collider's layer is in `mask`.
bool RaycastHitInExcludeLayers(const RaycastHit& hit, uint32_t mask);
/// Whether the hit collider is one of `colliders`; false for none.
bool RaycastHitRootToExclulde(const RaycastHit& hit, std::span<const Ref<Collider>> colliders);

}  // namespace cf::RaycastHelper
