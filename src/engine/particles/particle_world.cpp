/*
 * Keeps a private collision grid in step with the physics world's colliders, simulates the active
 * particle systems against it, then hands out the collisions they recorded. The grid is gathered
 * from nothing when the collider set's version differs from the last one seen, or when a tracked
 * collider is gone or has changed shape; otherwise moved entries are patched in place. One signed
 * index covers both kinds of entry, 0 and up for shapes and -1 - g for ground g, so the collider
 * lists must be filled in the same order as the grid's. Notifications wait until the simulation
 * loop is over, because receivers may destroy objects or systems.
 */
#include "engine/particles/particle_world.h"

#include <fmt/format.h>

#include <map>

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

namespace cf {

namespace {

constexpr int kParticlesOrder = 0;

enum class Change { None, Moved, Regather };

// Leaves `target` alone, so Refresh can run it on an entry already in the grid without losing the
// target that Gather gave it.
void FillShape(const Collider& collider, CollisionGrid::Shape& shape) {
  const Transform& transform = collider.GetTransform();
  shape.layerBit = LayerBit(collider.Owner().Layer());
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    shape.kind = CollisionGrid::Shape::Kind::Box;
    shape.center = transform.TransformPoint(box->Center());
    shape.axes = glm::mat3_cast(transform.Rotation());
    // The absolute value keeps a mirrored scale from giving a negative half size: size 2 under
    // scale -3 gives 3.
    shape.half = glm::abs(box->Size() * transform.LossyScale()) * 0.5f;
  } else if (auto* ball = dynamic_cast<const SphereCollider*>(&collider)) {
    shape.kind = CollisionGrid::Shape::Kind::Sphere;
    shape.center = ball->WorldCenter();
    shape.half = glm::vec3(ball->WorldRadius());
  }
}

// The height field is built from world positions, so a ground that moves has to be sampled again
// in full. The vertices keep their order, which lets the mesh's own indices serve unchanged.
HeightField SampleGround(const MeshCollider& mesh, float cellSize) {
  const glm::mat4& toWorld = mesh.GetTransform().LocalToWorld();
  std::vector<glm::vec3> world;
  world.reserve(mesh.Vertices().size());
  for (glm::vec3 vertex : mesh.Vertices())
    world.push_back(glm::vec3(toWorld * glm::vec4(vertex, 1)));
  return HeightField::FromTriangles(world, mesh.Indices(), cellSize);
}

// The answer rests on the trigger and ground flags and the collider's type. Changing either flag
// raises the shape version, so Refresh notices and the choice is made again.
bool SeenByParticles(const Collider& collider) {
  if (collider.IsTrigger()) return false;
  if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) return mesh->IsGround();
  return true;
}

}  // namespace

ParticleWorld::ParticleWorld(Engine& owner) : engine(owner) {
  // The physics world first: made later from inside the particle phase, its own phase would be
  // inserted ahead of the running one.
  PhysicsWorld::Of(engine);
  engine.AddPhase(FramePhase::Particles, kParticlesOrder,
                  [this] { Step(engine.Time().DeltaTime()); });
}

void ParticleWorld::SetGroundCellSize(float metres) {
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(metres > 0)) throw std::invalid_argument("the ground's cells need a size above 0");
  groundCellSize = metres;
  // Puts back the starting mark, so that the next FollowColliders finds a different version and
  // gathers with the new size. Until then the grid keeps its old samples.
  seenColliderSet = ~uint64_t{0};
}

// Adding a system twice has no effect. One added while Step walks the list goes to the end and is
// still reached by that walk.
void ParticleWorld::Add(ParticleSystem& system) {
  Ref<ParticleSystem> ref(&system);
  if (std::find(systems.begin(), systems.end(), ref) == systems.end()) systems.push_back(ref);
}

void ParticleWorld::Remove(ParticleSystem& system) {
  std::erase(systems, Ref<ParticleSystem>(&system));
}

// Shape 2 is the third box or sphere, -1 the first ground and -3 the third. An index past either
// list gives the empty reference, which is static because the result is returned by reference.
const Ref<Collider>& ParticleWorld::ColliderOf(int shape) const {
  static const Ref<Collider> none;
  if (shape >= 0)
    return static_cast<size_t>(shape) < shapeColliders.size()
               ? shapeColliders[static_cast<size_t>(shape)]
               : none;
  const size_t ground = static_cast<size_t>(-1 - shape);
  return ground < groundColliders.size() ? groundColliders[ground] : none;
}

void ParticleWorld::Gather() {
  const PhysicsWorld& physics = PhysicsWorld::Of(engine);
  seenColliderSet = physics.ColliderSetVersion();
  tracked.clear();
  grid.Shapes().clear();
  grid.Grounds().clear();
  shapeColliders.clear();
  groundColliders.clear();
  targets.clear();
  // Colliders on the same object share one target, so a box and a sphere on it both lead to a
  // single entry in `targets`.
  std::map<std::pair<uint32_t, uint64_t>, int> targetOf;
  for (const Ref<Collider>& ref : physics.Colliders()) {
    const Collider* collider = ref.Get();
    if (!collider) continue;
    Tracked entry;
    entry.collider = ref;
    const Transform& transform = collider->GetTransform();
    entry.places[0] = collider;
    entry.places[1] = &collider->Owner();
    // Just past the transform's pose lies its count of changes, which each step reads.
    entry.places[2] = &transform.LocalToWorld() + 1;
    entry.owner = collider->Owner().Id();
    entry.transform = transform.Id();
    entry.pose = transform.LocalToWorld();
    entry.poseChanges = transform.PoseChanges();
    entry.shapeVersion = collider->ShapeVersion();
    entry.layer = collider->Owner().Layer();
    entry.trigger = collider->IsTrigger();
    if (SeenByParticles(*collider)) {
      const ObjectId object = collider->Owner().Id();
      // The list's size before the push is the index a new object will get; for an object already
      // met, the stored index stays and nothing is pushed.
      auto [at, added] =
          targetOf.try_emplace({object.slot, object.generation}, static_cast<int>(targets.size()));
      if (added) targets.push_back(collider->OwnerRef());
      if (auto* mesh = dynamic_cast<const MeshCollider*>(collider)) {
        CollisionGrid::Ground ground;
        ground.field = SampleGround(*mesh, groundCellSize);
        ground.layerBit = LayerBit(entry.layer);
        ground.target = at->second;
        // Read before the push, so the first ground gets -1 and the second -2.
        entry.shape = -1 - static_cast<int>(grid.Grounds().size());
        grid.Grounds().push_back(std::move(ground));
        groundColliders.push_back(ref);
      } else {
        CollisionGrid::Shape shape;
        FillShape(*collider, shape);
        shape.target = at->second;
        entry.shape = static_cast<int>(grid.Shapes().size());
        grid.Shapes().push_back(shape);
        shapeColliders.push_back(ref);
      }
    } else {
      entry.shape = std::numeric_limits<int>::min();  // watched, for when it turns solid
    }
    tracked.push_back(entry);
  }
  grid.Rebuild();
}

// Returns true when the whole set must be gathered again. Smaller changes are written straight
// into the grid, and `moved` then asks for a rebuild.
bool ParticleWorld::Refresh(const ObjectTable& objects, Tracked& entry) {
  const auto* collider = static_cast<const Collider*>(objects.Resolve(entry.collider.Id()));
  const auto* owner = static_cast<const SceneObject*>(objects.Resolve(entry.owner));
  const auto* transform = static_cast<const Transform*>(objects.Resolve(entry.transform));
  // Gone, or a transform replaced by another of a special kind: the set is looked at anew.
  if (!collider || !owner || !transform) return true;
  if (collider->ShapeVersion() != entry.shapeVersion || collider->IsTrigger() != entry.trigger)
    return true;
  // Colliders that particles don't see have no grid entry, so they must leave before the index is
  // used below.
  if (entry.shape == std::numeric_limits<int>::min()) return false;
  const int layer = owner->Layer();
  // Only the layer bit is rewritten. `moved` stays as it was, so a change of layer alone causes no
  // rebuild.
  if (layer != entry.layer) {
    entry.layer = layer;
    if (entry.shape >= 0)
      grid.Shapes()[static_cast<size_t>(entry.shape)].layerBit = LayerBit(layer);
    else
      grid.Grounds()[static_cast<size_t>(-1 - entry.shape)].layerBit = LayerBit(layer);
  }
  // Nearly every collider stands still: its transform's count tells so without its pose.
  if (transform->PoseChanges() == entry.poseChanges) return false;
  const glm::mat4& pose = transform->LocalToWorld();
  entry.poseChanges = transform->PoseChanges();
  // The count can rise while the matrix ends up equal. The new count is already stored, so the
  // next step takes the short way out above.
  if (pose == entry.pose) return false;
  entry.pose = pose;
  if (entry.shape >= 0) {
    FillShape(*collider, grid.Shapes()[static_cast<size_t>(entry.shape)]);
  } else {
    CollisionGrid::Ground& ground = grid.Grounds()[static_cast<size_t>(-1 - entry.shape)];
    // The cast holds because Gather gives negative indices, the unseen mark aside, to mesh
    // colliders alone.
    ground.field = SampleGround(static_cast<const MeshCollider&>(*collider), groundCellSize);
  }
  moved = true;
  return false;
}

void ParticleWorld::FollowColliders() {
  if (PhysicsWorld::Of(engine).ColliderSetVersion() != seenColliderSet) {
    Gather();
    return;
  }
  moved = false;
  const ObjectTable& objects = engine.Objects();
  // Each collider, its object and its transform lie apart in memory, and nearly all are only
  // looked at: fetching the next few ahead keeps the walk from waiting on each of them.
  constexpr size_t kAhead = 6;
  for (size_t k = 0; k < tracked.size(); ++k) {
    // With 10 tracked colliders, k = 0 to 3 fetch entries 6 to 9 and the later rounds fetch
    // nothing.
    if (k + kAhead < tracked.size())
      for (const void* place : tracked[k + kAhead].places) __builtin_prefetch(place);
    // Gather empties and refills `tracked`, so the walk has to end here; the new gathering covers
    // the remaining colliders too.
    if (Refresh(objects, tracked[k])) {
      Gather();
      return;
    }
  }
  // One rebuild serves however many colliders moved.
  if (moved) grid.Rebuild();
}

void ParticleWorld::Step(float seconds) {
  FollowColliders();
  // Index: a notification may enable or disable systems.
  for (size_t i = 0; i < systems.size(); ++i)
    if (ParticleSystem* system = systems[i].Get(); system && system->IsActiveAndEnabled())
      system->Simulate(seconds, *this);
  for (size_t i = 0; i < systems.size(); ++i) {
    // A copy, because a receiver may add or remove systems during Deliver and a reference into the
    // list could then dangle.
    Ref<ParticleSystem> system = systems[i];
    if (system && !system->touched.empty()) Deliver(*system);
  }
}

ParticleCollisionReceiver* ParticleWorld::ReceiverOf(Component& component) {
  // Whether a component is a receiver, and where in it the receiver lies, is fixed by its type:
  // one cast per type, then a table.
  const TypeInfo* type = &component.Type();
  char* base = reinterpret_cast<char*>(&component);
  for (const auto& [known, offset] : receiverTypes)
    if (known == type)
      return offset == kNoReceiver ? nullptr
                                   : reinterpret_cast<ParticleCollisionReceiver*>(base + offset);
  // Reached once per type. The byte offset is stored rather than the pointer, so it fits every
  // later component of that type; 0 is a valid offset, hence the separate kNoReceiver.
  auto* receiver = dynamic_cast<ParticleCollisionReceiver*>(&component);
  receiverTypes.emplace_back(type,
                             receiver ? reinterpret_cast<char*>(receiver) - base : kNoReceiver);
  return receiver;
}

void ParticleWorld::Deliver(ParticleSystem& system) {
  Ref<ParticleSystem> self(&system);
  for (size_t t = 0; t < system.touched.size(); ++t) {
    system.delivering = static_cast<int>(t);
    const Ref<SceneObject>& object = TargetRef(system.touched[t].target);
    SceneObject* target = object.Get();
    // Skips the `collided` event for this object as well as its receivers.
    if (!target || !target->IsAlive() || !target->IsActiveInHierarchy()) continue;
    // Index, and resolve each time: a receiver may add, destroy or disable components, or
    // deactivate the object.
    for (size_t k = 0;; ++k) {
      // A receiver may have destroyed the system, after which `system` must not be touched, not
      // even to reset `delivering`.
      if (!self) return;
      target = object.Get();
      if (!target || !target->IsAlive() || k >= target->Components().size()) break;
      Component* live = target->Components()[k].Get();
      if (!live || !live->IsEnabled() || !live->IsAlive()) continue;
      ParticleCollisionReceiver* receiver = ReceiverOf(*live);
      // The object was found active just before the first component; from the second on, an
      // earlier receiver may have deactivated it.
      if (!receiver || (k > 0 && !target->IsActiveInHierarchy())) continue;
      // Caught per receiver, so one that throws doesn't keep the others from being told.
      try {
        receiver->OnParticleCollision(system);
      } catch (const std::exception& error) {
        engine.Logger().Error(fmt::format("OnParticleCollision failed: {}", error.what()),
                              live->LogName());
      } catch (...) {
        engine.Logger().Error("OnParticleCollision failed", live->LogName());
      }
    }
    if (!self) return;
    // Asks only that the object is alive: if a receiver has just deactivated it, listeners still
    // hear of the collision.
    if (target = object.Get(); target && target->IsAlive() && system.collided.HasSubscribers()) {
      try {
        system.collided.Raise(system, *target);
      } catch (const std::exception& error) {
        engine.Logger().Error(fmt::format("a particle collision listener failed: {}", error.what()),
                              system.LogName());
      }
    }
  }
  if (self) system.delivering = -1;
}

}  // namespace cf
