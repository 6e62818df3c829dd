#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/particles/collision_grid.h"

namespace cf {

class Collider;
class Component;
class ObjectTable;
class ParticleCollisionReceiver;
class ParticleSystem;
class TypeInfo;
class SceneObject;

/// Moves every enabled particle system once a frame, after animation, and then delivers their
/// collision notifications. Particles collide through a grid of their own, not through the
/// physics world: it holds the physics world's box and sphere colliders (triggers aside), and
/// the height fields of the mesh colliders marked as ground, sampled every GroundCellSize()
/// metres. Colliders that move, sink or change are followed each frame; other mesh colliders
/// are not seen by particles. Main thread only.
class ParticleWorld {
 public:
  explicit ParticleWorld(Engine& engine);
  ParticleWorld(const ParticleWorld&) = delete;
  ParticleWorld& operator=(const ParticleWorld&) = delete;

  static ParticleWorld& Of(Engine& engine) { return engine.Static<ParticleWorld>(); }
  static ParticleWorld& Current() { return Of(Engine::Current()); }

  /// Simulates every system by `seconds` and delivers the notifications; the engine does so every
  /// frame with the frame's scaled time.
  void Step(float seconds);

  /// Spacing of the ground's height samples, in metres; 1 at first. Changing it samples anew.
  float GroundCellSize() const { return groundCellSize; }
  void SetGroundCellSize(float metres);

  /// Takes in the colliders' current state now, as each step does first.
  void FollowColliders();
  const CollisionGrid& Grid() const { return grid; }

  /// The collider of one of the grid's shapes (negative: a ground), valid until the next step.
  const Ref<Collider>& ColliderOf(int shape) const;
  /// The object of one of the grid's targets.
  ObjectId TargetObject(int target) const { return targets[static_cast<size_t>(target)].Id(); }
  const Ref<SceneObject>& TargetRef(int target) const {
    return targets[static_cast<size_t>(target)];
  }
  int TargetCount() const { return static_cast<int>(targets.size()); }

 private:
  friend class ParticleSystem;
  /// One collider as the grid last saw it.
  struct Tracked {
    Ref<Collider> collider;
    // The collider's object and transform, looked up in the engine's table directly each step:
    // the collider alone is not enough to go by, and a Ref to each would look the engine up too.
    ObjectId owner, transform;
    int shape = -1;  ///< In the grid's shapes, or -1 - index in its grounds.
    glm::mat4 pose{0};
    uint32_t poseChanges = 0;  ///< The transform's count when the pose was read.
    uint32_t shapeVersion = 0;
    int layer = 0;
    bool trigger = false;
    /// Where the collider, its object and its pose lay when last seen: only ever handed to
    /// the memory to fetch ahead (which a stale address cannot harm), never read through.
    const void* places[3] = {nullptr, nullptr, nullptr};
  };

  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  void Gather();
  bool Refresh(const ObjectTable& objects, Tracked& tracked);
  void Deliver(ParticleSystem& system);
  ParticleCollisionReceiver* ReceiverOf(Component& component);

  Engine& engine;
  float groundCellSize = 1;
  CollisionGrid grid;
  std::vector<Tracked> tracked;
  std::vector<Ref<Collider>> shapeColliders;   ///< Per grid shape.
  std::vector<Ref<Collider>> groundColliders;  ///< Per grid ground.
  std::vector<Ref<SceneObject>> targets;       ///< Objects of the tracked colliders.
  uint64_t seenColliderSet = ~uint64_t{0};
  bool moved = false;  ///< A shape changed during this refresh.
  std::vector<Ref<ParticleSystem>> systems;
  static constexpr std::ptrdiff_t kNoReceiver = PTRDIFF_MIN;
  /// Per component type met, where its receiver part lies, or kNoReceiver.
  std::vector<std::pair<const TypeInfo*, std::ptrdiff_t>> receiverTypes;
};

}  // namespace cf
