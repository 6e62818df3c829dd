#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace cf {

class Collider;
class Rigidbody;

/// There are 32 layers, 0 to 31; bit n of a mask stands for layer n.
inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer & 31); }

/// Whether a cast or an overlap test sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

/// What a cast met.
struct RaycastHit {
  glm::vec3 point{0};   ///< World space, on the collider's surface.
  glm::vec3 normal{0};  ///< The surface's outward normal there.
  float distance = 0;   ///< Along the cast from its origin; 0 for what a sphere cast starts in.
  Ref<Collider> collider;

  static void Describe(TypeBuilder<RaycastHit>& type);
};

/// Rigid bodies, contacts, triggers and casts of one engine, stepped once every fixed step after
/// the components' OnFixedStep, with the buffered contacts delivered after the step (see
/// ContactReceiver), pair by pair in the order their colliders were made. Casts see the colliders
/// where the last step (or SyncTransforms) left them; a collider enabled since is seen where it
/// stands now. Main thread only.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Engine& engine) { return engine.Static<PhysicsWorld>(); }
  static PhysicsWorld& Current() { return Of(Engine::Current()); }

  /// Metres a second squared; (0, -9.81, 0) at first.
  glm::vec3 Gravity() const { return gravity; }
  void SetGravity(glm::vec3 value);

  /// Whether colliders of layers `a` and `b` touch; every pair does at first. Casts ignore this:
  /// they take a mask.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  /// The colliders along a ray of `maxDistance` from `origin` (direction need not be unit
  /// length), one hit a collider, nearest first; fills at most `hits.size()` and returns how
  /// many. A ray that starts inside a collider does not meet it.
  int Raycast(glm::vec3 origin, glm::vec3 direction, std::span<RaycastHit> hits,
              float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
              QueryTriggers triggers = QueryTriggers::Ignore);
  /// The nearest hit only.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
               float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Ignore);
  /// The colliders that a ball of `radius` meets when moved `maxDistance` from `origin`, nearest
  /// first. Those that the ball overlaps where it starts come first, at distance 0, with the
  /// point on their surface nearest to `origin` and the normal against the direction.
  int SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, std::span<RaycastHit> hits,
                 float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Ignore);
  /// The colliders that overlap a ball, in no set order.
  int OverlapSphere(glm::vec3 center, float radius, std::span<Ref<Collider>> colliders,
                    uint32_t layerMask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Ignore);

  /// Runs one step of `seconds` now; the engine does so every fixed step.
  void Step(float seconds);
  /// Takes in the transforms' current poses without stepping, so that casts see them.
  void SyncTransforms();

  /// Every collider in the world, in no set order. The list changes only when a collider comes
  /// or goes, and then ColliderSetVersion() changes too.
  std::span<const Ref<Collider>> Colliders() const { return colliders; }
  uint64_t ColliderSetVersion() const { return colliderSetVersion; }

  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

 private:
  friend class Collider;
  friend class Rigidbody;
  friend int SweepSpheresWithBullet(PhysicsWorld& world, std::span<const glm::vec3> from,
                                    std::span<const glm::vec3> to, float radius,
                                    uint32_t layerMask);
  struct Impl;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void BodyChanged(Rigidbody& body);

  Engine& engine;
  glm::vec3 gravity{0, -9.81f, 0};
  uint32_t layerMatrix[kLayerCount];  ///< Bit b of row a: layers a and b touch.
  std::vector<Ref<Collider>> colliders;
  uint64_t colliderSetVersion = 0;
  std::unique_ptr<Impl> impl;
};

}  // namespace cf
