/*
 * Gathers raw hits from the physics world and filters them in code. Each cast asks for all layers,
 * triggers included, fills a fixed buffer on the stack and reads just its first `count` entries.
 * The filtered casts pass their hits through Accepted, and the layer mask is tested after that.
 * RaycastAll keeps what passes and sorts it by transform position, while the two First casts share
 * Nearest, which goes by hit point.
 */
#include "framework/raycast_helper.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace cf::RaycastHelper {

namespace {

using HitBuffer = std::array<RaycastHit, kMaxHits>;

// Reads through the collider without a test, so callers must first know that it is set.
int LayerOf(const RaycastHit& hit) { return hit.collider->Owner().Layer(); }

bool Accepted(const RaycastHit& hit, uint32_t excludeLayers,
              std::span<const Ref<Collider>> excludeColliders, bool checkTrigger) {
  // This test comes first because the trigger test below reads through the collider.
  if (!hit.collider) return false;
  if (hit.collider->IsTrigger() && !checkTrigger) return false;
  return !RaycastHitInExcludeLayers(hit, excludeLayers) &&
         !RaycastHitRootToExclulde(hit, excludeColliders);
}

/// The accepted hit nearest the origin by its point, the first met on a tie; then the layer test.
Ref<Transform> Nearest(const Ray& ray, std::span<const RaycastHit> hits, uint32_t layerMask,
                       RaycastHit& hit, uint32_t excludeLayers,
                       std::span<const Ref<Collider>> excludeColliders, bool checkTrigger) {
  // Cleared before the search, so that both ways of returning null leave the caller with an empty
  // hit and not one from an earlier cast.
  hit = RaycastHit{};
  const RaycastHit* chosen = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (const RaycastHit& candidate : hits) {
    if (!Accepted(candidate, excludeLayers, excludeColliders, checkTrigger)) continue;
    const float distance = glm::distance(ray.origin, candidate.point);
    if (distance < nearest) {
      nearest = distance;
      chosen = &candidate;
    }
  }
  // The mask is tested on the winner alone, not inside the loop. With accepted hits at distance 2
  // on layer 3 and distance 5 on layer 8, a mask of layer 8 gives null.
  if (!chosen || !Contains(layerMask, LayerOf(*chosen))) return nullptr;
  hit = *chosen;
  return hit.collider->GetTransform();
}

}  // namespace

bool RaycastHas(const Ray& ray, float maxDistance, int layer) {
  HitBuffer hits;
  const int count = PhysicsWorld::Current().Raycast(ray.origin, ray.direction, hits, maxDistance,
                                                    kAllLayers, QueryTriggers::Collide);
  // Slots from `count` on were not filled by this cast, so the search stops there.
  return std::any_of(hits.begin(), hits.begin() + count, [layer](const RaycastHit& hit) {
    return hit.collider && LayerOf(hit) == layer;
  });
}

std::vector<Ref<Transform>> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                       uint32_t excludeLayers,
                                       std::span<const Ref<Collider>> excludeColliders,
                                       bool checkTrigger) {
  HitBuffer hits;
  // Filtering starts after the cast, so hits that are later dropped still take up places in the
  // buffer.
  const int count = PhysicsWorld::Current().Raycast(ray.origin, ray.direction, hits, maxDistance,
                                                    kAllLayers, QueryTriggers::Collide);
  struct Found {
    Ref<Transform> transform;
    float distance;
  };
  std::vector<Found> found;
  for (const RaycastHit& hit : std::span(hits).first(static_cast<size_t>(count))) {
    if (!Accepted(hit, excludeLayers, excludeColliders, checkTrigger)) continue;
    // Here the mask is tested on each hit, so a nearer hit on another layer hides nothing, unlike
    // in Nearest.
    if (!Contains(layerMask, LayerOf(hit))) continue;
    Transform& transform = hit.collider->GetTransform();
    // Measured to the transform, not to hit.point: a large collider struck at 1 whose transform
    // lies at 10 sorts after a small one whose transform lies at 4.
    found.push_back({transform, glm::distance(ray.origin, transform.Position())});
  }
  // The stable sort keeps hits at equal distances in the order physics gave them.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.distance < b.distance; });
  std::vector<Ref<Transform>> transforms;
  transforms.reserve(found.size());
  for (const Found& each : found) transforms.push_back(each.transform);
  return transforms;
}

Ref<Transform> RaycastFirst(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                            uint32_t excludeLayers, std::span<const Ref<Collider>> excludeColliders,
                            bool checkTrigger) {
  HitBuffer hits;
  const int count = PhysicsWorld::Current().Raycast(ray.origin, ray.direction, hits, maxDistance,
                                                    kAllLayers, QueryTriggers::Collide);
  return Nearest(ray, std::span(hits).first(static_cast<size_t>(count)), layerMask, hit,
                 excludeLayers, excludeColliders, checkTrigger);
}

Ref<Transform> SphereCastFirst(const Ray& ray, float radius, float maxDistance, uint32_t layerMask,
                               RaycastHit& hit, uint32_t excludeLayers,
                               std::span<const Ref<Collider>> excludeColliders, bool checkTrigger) {
  HitBuffer hits;
  const int count = PhysicsWorld::Current().SphereCast(
      ray.origin, radius, ray.direction, hits, maxDistance, kAllLayers, QueryTriggers::Collide);
  // Nearest measures from the ray's origin straight to the contact point, not how far the ball has
  // travelled.
  return Nearest(ray, std::span(hits).first(static_cast<size_t>(count)), layerMask, hit,
                 excludeLayers, excludeColliders, checkTrigger);
}

// Mask 5 has bits 0 and 2 set, so layer 2 gives true and layer 1 false.
bool Contains(uint32_t mask, int layer) { return (mask & LayerBit(layer)) != 0; }

void Add(uint32_t& mask, int layer) { mask |= LayerBit(layer); }

// A hit without a collider counts as not excluded.
bool RaycastHitInExcludeLayers(const RaycastHit& hit, uint32_t mask) {
  return hit.collider && Contains(mask, LayerOf(hit));
}

// Compares the hit collider itself, with no walk up the hierarchy.
bool RaycastHitRootToExclulde(const RaycastHit& hit, std::span<const Ref<Collider>> colliders) {
  return std::any_of(colliders.begin(), colliders.end(),
                     [&](const Ref<Collider>& collider) { return collider == hit.collider; });
}

}  // namespace cf::RaycastHelper
