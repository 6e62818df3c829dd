/*
 * Keeps a Bullet dynamics world in step with the scene: colliders and rigid bodies are mirrored as
 * Bullet objects, simulated, and their poses and contacts handed back to the components.
 * Components sit in numbered slots, and the slot number stored on a Bullet object is the way back
 * to its component. Adding or changing one queues its slot, and a step or a query builds what is
 * queued before using the world, colliders before bodies, because a body's compound is made from
 * finished shapes. A fixed step runs scene to Bullet, simulation, Bullet to scene, then pairs and
 * callbacks, and that order matters. Queries search the same world through the same layer and
 * trigger facts.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/physics/bullet_sweep.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace cf {

namespace {

// Runs after the components' own fixed steps.
constexpr int kPhysicsOrder = 100;
constexpr float kDegreesPerRadian = 57.2957795f;
// Farther than any scene reaches; keeps the fraction of an endless ray meaningful.
constexpr float kLongestCast = 1e6f;
constexpr float kStaticBoxMargin = 1e-3f;

btVector3 ToBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's quaternion constructor takes w last and glm's takes it first, so both conversions go by
// component name and never by position.
btQuaternion ToBullet(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// Where a collider's own frame lies: its transform's position and rotation, moved to the
/// shape's centre for boxes and balls. Scale goes into the shape instead.
btTransform ShapeFrame(const Collider& collider) {
  const Transform& transform = collider.GetTransform();
  glm::vec3 origin = transform.Position();
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider))
    origin = transform.TransformPoint(box->Center());
  else if (auto* ball = dynamic_cast<const SphereCollider*>(&collider))
    origin = ball->WorldCenter();
  return btTransform(ToBullet(transform.Rotation()), ToBullet(origin));
}

// Bullet takes a body's frame as its centre of mass, so a body turns about its transform's origin
// wherever its colliders lie.
btTransform BodyFrame(const Transform& transform) {
  return btTransform(ToBullet(transform.Rotation()), ToBullet(transform.Position()));
}

// Kept in a Bullet object's second user index to say what the first one means: a collider slot, a
// body slot, or nothing for a query's probe. The two slot ranges overlap, so slot 3 is ambiguous
// without this tag.
enum : int { kColliderObject = 0, kBodyObject = 1, kQueryObject = 2 };

}  // namespace

// The Bullet side of the world --------------------------------------------------------------------

struct PhysicsWorld::Impl {
  /// One collider, either a Bullet object of its own (static colliders, and triggers, which
  /// follow their transform) or a child of its rigid body's compound shape.
  struct ColliderEntry {
    Ref<Collider> collider;
    // False marks the slot as free for TakeSlot. A queued slot may have been freed in the
    // meantime, so the build functions test this before anything else.
    bool inUse = false;
    // True while the slot waits in the dirty list, which keeps it from being queued twice.
    bool dirty = false;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btVector3> meshVertices;  ///< Scaled, for the mesh shape to point into.
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionObject> object;  ///< When it stands alone.
    // Also set for a trigger, which has an object of its own but still belongs to the body; the
    // pair filter uses this to keep the two apart.
    int body = -1;                              ///< The body that moves it, if any.
    glm::mat4 pose{0};                          ///< The transform's matrix when last taken in.
    // Baked into the shape, so a different scale means a new shape and not just a new pose.
    glm::vec3 scale{1};
    int layer = 0;
    bool trigger = false;
    uint32_t shapeVersion = 0;
  };
  struct BodyEntry {
    Ref<Rigidbody> rigidbody;
    bool inUse = false;
    bool dirty = false;
    // The body points at both the compound and the motion state. Members are destroyed in reverse
    // order, so the body goes before the things it points at.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<int> children;  ///< Collider slots, in the compound's child order.
    glm::mat4 pose{0};          ///< The transform's matrix after the last write-back.
    int layer = 0;
  };
  /// What the pair filter and the queries need to know of a Bullet object.
  struct Facts {
    int layer = 0;
    int body = -1;
    bool trigger = false;
    // Neither static nor kinematic. It stays false for any collider that stands alone, triggers on
    // a dynamic body included.
    bool dynamic = false;
  };

  /// Two colliders that touched in the last step.
  struct Pair {
    ObjectId a, b;  ///< a made before b.
    bool trigger = false;
    Ref<Collider> colliderA, colliderB;
    Ref<Rigidbody> bodyA, bodyB;
    glm::vec3 velocityAB{0};  ///< a's velocity minus b's at the contact.
    // Only the first pointCount entries hold data. DeliverSide flips the normals for the b side,
    // so they are stored once.
    std::array<ContactPoint, Collision::kMaxContacts> points{};  ///< Normals toward a.
    int pointCount = 0;
  };
  enum class Phase { Enter, Stay, Exit };
  // One callback round still to be made. The pair is an index into the previous list for an exit
  // and into the current list otherwise, since a pair that ended is no longer in the current one.
  struct Delivery {
    Phase phase;
    size_t pair;
    bool fromPrevious;
  };

  // Stands in for Bullet's own group and mask test. Bullet asks it when a pair of bounds first
  // meets, not every step, so a change to a layer or trigger flag takes effect only once the
  // object is taken out and added again.
  struct PairFilter final : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
      auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
      auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
      return impl->ShouldTouch(impl->FactsOf(a), impl->FactsOf(b));
    }
  };

  // The members are built in the order they are declared, which gives the world a dispatcher,
  // broadphase and solver that already exist. The filter has to be in place before the first
  // object is added, or pairs would be formed without it.
  explicit Impl(PhysicsWorld& owner)
      : owner(owner),
        dispatcher(&configuration),
        world(&dispatcher, &broadphase, &solver, &configuration) {
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBullet(owner.gravity));
  }

  // The entries are declared after the world and so are destroyed before it. Taking each object
  // out here keeps the world from holding pointers to freed objects when its own turn comes.
  ~Impl() {
    for (BodyEntry& entry : bodies)
      if (entry.body && entry.body->isInWorld()) world.removeRigidBody(entry.body.get());
    for (ColliderEntry& entry : colliders)
      if (entry.object) world.removeCollisionObject(entry.object.get());
  }

  // Facts and filtering ---------------------------------------------------------------------------

  Facts FactsOf(const btCollisionObject* object) const {
    // A compound holds many colliders but is one Bullet object, so it answers with the body's
    // layer and never as a trigger. A trigger moved by a body answers as a collider that still
    // names its body.
    Facts facts;
    const int slot = object->getUserIndex();
    if (object->getUserIndex2() == kBodyObject) {
      const BodyEntry& entry = bodies[static_cast<size_t>(slot)];
      facts.layer = entry.layer;
      facts.body = slot;
      facts.dynamic = !object->isStaticOrKinematicObject();
    } else if (object->getUserIndex2() == kColliderObject) {
      const ColliderEntry& entry = colliders[static_cast<size_t>(slot)];
      facts.layer = entry.layer;
      facts.body = entry.body;
      facts.trigger = entry.trigger;
    }
    return facts;
  }

  // A pair needs colliding layers, at least one side that belongs to a body, and different bodies.
  // Two kinematic bodies have nothing to push and are dropped, but a trigger on a kinematic body
  // still meets a static wall: one body is -1, the other is not, and the trigger flag gets past
  // the last test.
  bool ShouldTouch(const Facts& a, const Facts& b) const {
    if (!owner.LayersCollide(a.layer, b.layer)) return false;
    if (a.body < 0 && b.body < 0) return false;         // static against static
    if (a.body >= 0 && a.body == b.body) return false;  // parts of one body
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return true;
  }

  // Queries go by the caller's mask alone and do not look at the layer matrix. Triggers are left
  // out unless the caller asks for them.
  bool PassesQuery(const btCollisionObject* object, uint32_t mask, QueryTriggers triggers) const {
    if (object->getUserIndex2() == kQueryObject) return false;
    const Facts facts = FactsOf(object);
    if ((LayerBit(facts.layer) & mask) == 0) return false;
    return !facts.trigger || triggers == QueryTriggers::Collide;
  }

  /// The collider slot that a Bullet object and a child index stand for.
  int ColliderSlotOf(const btCollisionObject* object, int child) const {
    // An object that stands alone is its own answer, and the child index is ignored. For a
    // compound the index picks the child; an index out of range, such as the -1 passed when Bullet
    // gives no shape info, falls back to the first child. A body without children gives -1, which
    // callers must skip.
    if (object->getUserIndex2() == kColliderObject) return object->getUserIndex();
    if (object->getUserIndex2() != kBodyObject) return -1;
    const BodyEntry& entry = bodies[static_cast<size_t>(object->getUserIndex())];
    if (entry.children.empty()) return -1;
    if (child < 0 || static_cast<size_t>(child) >= entry.children.size()) return entry.children[0];
    return entry.children[static_cast<size_t>(child)];
  }

  // Entries ---------------------------------------------------------------------------------------

  template <class Entry>
  static int TakeSlot(std::vector<Entry>& entries) {
    // Takes the lowest free slot before growing the vector. Growing may move every entry, so a
    // reference into the vector must be taken after this call and not before.
    for (size_t i = 0; i < entries.size(); ++i)
      if (!entries[i].inUse) return static_cast<int>(i);
    entries.emplace_back();
    return static_cast<int>(entries.size() - 1);
  }

  // Only queues the slot; the shape is built by the next ProcessDirty. However many changes come
  // before that, they cost one rebuild.
  void MarkCollider(int slot) {
    ColliderEntry& entry = colliders[static_cast<size_t>(slot)];
    if (entry.dirty) return;
    entry.dirty = true;
    dirtyColliders.push_back(slot);
  }

  // The Bullet body is remade from the component on the next ProcessDirty. Its velocities come
  // through because WriteBack keeps them in the component.
  void MarkBody(int slot) {
    BodyEntry& entry = bodies[static_cast<size_t>(slot)];
    if (entry.dirty) return;
    entry.dirty = true;
    dirtyBodies.push_back(slot);
  }

  // Undoes both ways a collider can be in the world: its own object is removed, and a body that
  // may hold its shape is taken out and queued. The shape itself is left for the caller, which can
  // free it afterwards because nothing in the world uses it any more.
  void DetachCollider(ColliderEntry& entry) {
    if (entry.object) {
      world.removeCollisionObject(entry.object.get());
      entry.object.reset();
    }
    if (entry.body >= 0 && bodies[static_cast<size_t>(entry.body)].inUse) {
      // Its compound points at this shape: out of the world it goes until it is made anew.
      BodyEntry& body = bodies[static_cast<size_t>(entry.body)];
      if (body.body && body.body->isInWorld()) world.removeRigidBody(body.body.get());
      MarkBody(entry.body);
    }
    // Cleared last, since the lines above need the old body's slot.
    entry.body = -1;
  }

  void FreeCollider(int slot) {
    ColliderEntry& entry = colliders[static_cast<size_t>(slot)];
    // Must come before the reset, which frees the shape that a compound in the world may still
    // point at.
    DetachCollider(entry);
    entry = ColliderEntry{};
  }

  std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, ColliderEntry& entry) {
    // Box sizes use the absolute scale, because a mirrored box is the same box and a negative half
    // extent would be no shape at all.
    const glm::vec3 scale = glm::abs(collider.GetTransform().LossyScale());
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
      // Bullet wants half extents: a size of 2 at scale 0.5 gives 0.5. The floor keeps a flat or
      // zero-sized box from collapsing to nothing. With a half extent of 0.5 the margin below
      // stays at 0.04; with 0.05 it drops to 0.01, a fifth of the smallest side.
      const glm::vec3 half = glm::max(box->Size() * scale * 0.5f, glm::vec3(1e-4f));
      auto shape = std::make_unique<btBoxShape>(ToBullet(half));
      // The margin lies inside a box's faces; keep it well inside small ones.
      shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
      return shape;
    }
    if (auto* ball = dynamic_cast<const SphereCollider*>(&collider))
      return std::make_unique<btSphereShape>(std::max(ball->WorldRadius(), 1e-4f));
    // The cast is unchecked: whatever is neither a box nor a ball is taken to be a mesh. A new
    // collider type needs a branch of its own above this line.
    const auto& mesh = static_cast<const MeshCollider&>(collider);
    // An empty shape stands in for a mesh without triangles, since a triangle tree cannot be built
    // from nothing. The collider keeps its slot and simply touches nothing.
    if (mesh.Indices().empty()) return std::make_unique<btEmptyShape>();
    // Signed here, unlike the box's scale: a mirrored mesh is a different shape, so its vertices
    // must really be flipped.
    const glm::vec3 signedScale = collider.GetTransform().LossyScale();
    entry.meshVertices.clear();
    for (glm::vec3 vertex : mesh.Vertices())
      entry.meshVertices.push_back(ToBullet(vertex * signedScale));
    entry.meshIndices.assign(mesh.Indices().begin(), mesh.Indices().end());
    // Bullet reads vertices and indices through these raw pointers and makes no copy. Both vectors
    // must therefore stay as they are for as long as the shape lives, which is why they are kept
    // in the entry and refilled only after the old shape is gone.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(entry.meshIndices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(entry.meshIndices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(entry.meshVertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(entry.meshVertices.data());
    // A btVector3 has a fourth, unused float, so the stride is the size of the type and not three
    // floats.
    part.m_vertexStride = sizeof(btVector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    entry.meshArray = std::make_unique<btTriangleIndexVertexArray>();
    entry.meshArray->addIndexedMesh(part, PHY_INTEGER);
    return std::make_unique<btBvhTriangleMeshShape>(entry.meshArray.get(), true);
  }

  // Rebuilds a collider from nothing: leave the world, drop the old shape, record what it is made
  // from, then either join a body's compound or enter the world alone. The recorded values are
  // what FollowScene later compares against.
  void BuildCollider(int slot) {
    ColliderEntry& entry = colliders[static_cast<size_t>(slot)];
    entry.dirty = false;
    Collider* collider = entry.collider.Get();
    if (!entry.inUse || !collider) return;
    DetachCollider(entry);
    entry.object.reset();
    entry.shape.reset();
    // After the shape, which points into this array.
    entry.meshArray.reset();
    const Transform& transform = collider->GetTransform();
    entry.pose = transform.LocalToWorld();
    entry.scale = transform.LossyScale();
    entry.layer = collider->Owner().Layer();
    entry.trigger = collider->IsTrigger();
    entry.shapeVersion = collider->ShapeVersion();
    entry.shape = MakeShape(*collider, entry);

    Ref<Rigidbody> body = collider->AttachedRigidbody();
    // A rigid body without a slot is not in this world, so its collider is treated as static.
    // AddBody queues the collider again when the body arrives.
    entry.body = body && body->physicsSlot >= 0 ? body->physicsSlot : -1;
    // A box's margin rounds its edges for the narrow phase. Moving bodies need it to rest
    // steadily; a static box keeps its sharp edges, so that casts along it are exact.
    if (entry.body < 0 && collider->GetShape() == Collider::Shape::Box)
      entry.shape->setMargin(std::min(entry.shape->getMargin(), kStaticBoxMargin));
    if (entry.body >= 0 && !entry.trigger) {
      MarkBody(entry.body);  // it goes into the body's compound shape
      return;
    }
    entry.object = std::make_unique<btCollisionObject>();
    entry.object->setCollisionShape(entry.shape.get());
    entry.object->setWorldTransform(ShapeFrame(*collider));
    // A trigger on a body is marked kinematic because it is placed by its transform and not by the
    // solver, and Bullet must still treat it as something that moves.
    int flags = entry.body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT
                                : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds the contacts of such an object, which GatherPairs needs, but the solver
    // applies no forces for them.
    if (entry.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    entry.object->setCollisionFlags(flags);
    if (entry.body >= 0) entry.object->setActivationState(DISABLE_DEACTIVATION);
    // Set before the object is added: adding it can already form pairs, and the filter then looks
    // up the entry through these two values.
    entry.object->setUserIndex(slot);
    entry.object->setUserIndex2(kColliderObject);
    world.addCollisionObject(entry.object.get());
  }

  // Makes the body and its compound anew from the component and from the colliders that name this
  // slot. ProcessDirty has built those colliders first, so their shapes are ready to be used as
  // children.
  void BuildBody(int slot) {
    BodyEntry& entry = bodies[static_cast<size_t>(slot)];
    entry.dirty = false;
    Rigidbody* rigidbody = entry.rigidbody.Get();
    if (!entry.inUse || !rigidbody) return;
    if (entry.body && entry.body->isInWorld()) world.removeRigidBody(entry.body.get());
    entry.body.reset();
    entry.motion.reset();
    entry.compound = std::make_unique<btCompoundShape>();
    entry.children.clear();

    const Transform& transform = rigidbody->GetTransform();
    const btTransform frame = BodyFrame(transform);
    // Takes world frames into the body's own. With an unrotated body at (10, 0, 0) and a collider
    // at (12, 1, 0), the child sits at (2, 1, 0) in the compound.
    const btTransform toBody = frame.inverse();
    for (size_t i = 0; i < colliders.size(); ++i) {
      ColliderEntry& child = colliders[i];
      Collider* collider = child.collider.Get();
      if (!child.inUse || child.body != slot || child.trigger || !child.shape || !collider)
        continue;
      // The two lists must grow together: Bullet reports a hit by child index, and ColliderSlotOf
      // looks that index up in children.
      entry.compound->addChildShape(toBody * ShapeFrame(*collider), child.shape.get());
      entry.children.push_back(static_cast<int>(i));
    }

    const bool kinematic = rigidbody->isKinematic;
    // Bullet takes a mass of zero to mean that no force moves the body, which is what a kinematic
    // body needs.
    const float mass = kinematic ? 0.0f : rigidbody->mass;
    btVector3 inertia(0, 0, 0);
    // A compound without children has no extent to work an inertia out from. The inertia then
    // stays zero, which Bullet reads as a body that cannot be turned, though it can still fall.
    if (!kinematic && !entry.children.empty()) entry.compound->calculateLocalInertia(mass, inertia);
    // Only a kinematic body gets a motion state, since Bullet asks it for the new pose at each
    // step. A dynamic body is placed and read directly, and starts from the transform given in the
    // construction info.
    if (kinematic) entry.motion = std::make_unique<btDefaultMotionState>(frame);
    btRigidBody::btRigidBodyConstructionInfo info(mass, entry.motion.get(), entry.compound.get(),
                                                  inertia);
    info.m_startWorldTransform = frame;
    entry.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *entry.body;
    if (kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // A sleeping kinematic body would no longer be asked for its pose, so it is never allowed to
      // sleep.
      body.setActivationState(DISABLE_DEACTIVATION);
    }
    ApplyBodySettings(*rigidbody, body);
    body.setUserIndex(slot);
    body.setUserIndex2(kBodyObject);
    world.addRigidBody(&body);
    // Adding a body can hand it the world's gravity. The flag from ApplyBodySettings holds that
    // off, and this leaves the body's own gravity at zero as well.
    if (!rigidbody->useGravity) body.setGravity(btVector3(0, 0, 0));
    body.setLinearVelocity(ToBullet(rigidbody->velocity));
    // The component holds degrees a second and Bullet radians a second; every crossing between the
    // two converts.
    body.setAngularVelocity(ToBullet(rigidbody->angularVelocity / kDegreesPerRadian));
    entry.pose = transform.LocalToWorld();
    entry.layer = rigidbody->Owner().Layer();
  }

  static void ApplyBodySettings(const Rigidbody& rigidbody, btRigidBody& body) {
    const RigidbodyConstraints frozen = rigidbody.constraints;
    // A factor of 0 cancels all motion along or about that world axis, and 1 leaves it free.
    const auto factor = [&](RigidbodyConstraints flag) {
      return HasAny(frozen, flag) ? 0.0f : 1.0f;
    };
    body.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                   factor(RigidbodyConstraints::FreezePositionY),
                                   factor(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                    factor(RigidbodyConstraints::FreezeRotationY),
                                    factor(RigidbodyConstraints::FreezeRotationZ)));
    // Bullet keeps (1 - damping) of the velocity a second; drag loses about `drag` a second.
    body.setDamping(1 - std::exp(-rigidbody.drag), 1 - std::exp(-rigidbody.angularDrag));
    // Keeps later changes of the world's gravity away from this body.
    if (!rigidbody.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  }

  void ProcessDirty() {
    // Building a collider queues its body, so bodies are taken second and see those additions in
    // the same round. Each list is swapped out before it is walked, because a build may push to a
    // list and would otherwise disturb the loop over it.
    while (!dirtyColliders.empty() || !dirtyBodies.empty()) {
      std::vector<int> due;
      due.swap(dirtyColliders);
      for (int slot : due) BuildCollider(slot);
      due.clear();
      due.swap(dirtyBodies);
      for (int slot : due) BuildBody(slot);
    }
  }

  // Following the scene ---------------------------------------------------------------------------

  /// Takes in what changed on the scene's side since the last step.
  void FollowScene(bool refreshBounds) {
    // Builds newly added entries first, so the comparisons below have recorded values to compare
    // with. What those comparisons queue is built by the second call further down.
    ProcessDirty();
    for (size_t i = 0; i < colliders.size(); ++i) {
      ColliderEntry& entry = colliders[i];
      Collider* collider = entry.collider.Get();
      if (!entry.inUse || !collider) continue;
      const Transform& transform = collider->GetTransform();
      // Each of these is fixed when the collider is built: the scale and version in its shape, the
      // layer and trigger flag in the pairs already formed. A rebuild is the only way to take in a
      // change.
      if (collider->Owner().Layer() != entry.layer || collider->IsTrigger() != entry.trigger ||
          collider->ShapeVersion() != entry.shapeVersion || transform.LossyScale() != entry.scale) {
        MarkCollider(static_cast<int>(i));
        continue;
      }
      // Without an object of its own the collider is part of a compound, and its body carries it.
      if (!entry.object) continue;
      const glm::mat4& pose = transform.LocalToWorld();
      if (pose == entry.pose) continue;
      entry.pose = pose;
      entry.object->setWorldTransform(ShapeFrame(*collider));
      // Needed only between steps, when a query may come next. A step works out the bounds of its
      // objects itself.
      if (refreshBounds) world.updateSingleAabb(entry.object.get());
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
      BodyEntry& entry = bodies[i];
      Rigidbody* rigidbody = entry.rigidbody.Get();
      if (entry.inUse && rigidbody && rigidbody->Owner().Layer() != entry.layer)
        MarkBody(static_cast<int>(i));
    }
    ProcessDirty();
    for (BodyEntry& entry : bodies) {
      Rigidbody* rigidbody = entry.rigidbody.Get();
      // Runs after the second build, so a body that was just remade also gets its forces and
      // moves.
      if (entry.inUse && rigidbody && entry.body) PushBodyState(entry, *rigidbody, refreshBounds);
    }
  }

  void PushBodyState(BodyEntry& entry, Rigidbody& rigidbody, bool refreshBounds) {
    btRigidBody& body = *entry.body;
    const Transform& transform = rigidbody.GetTransform();
    btTransform frame = BodyFrame(transform);
    // The pose was saved after the last write-back or build, so a difference means that something
    // other than the simulation moved the transform. Without this test each step would place the
    // body again and wake it, and nothing could ever sleep.
    const bool moved = transform.LocalToWorld() != entry.pose;
    // An asked-for move wins over the transform's own pose, and position and rotation are
    // overridden separately.
    if (rigidbody.movePosition) frame.setOrigin(ToBullet(*rigidbody.movePosition));
    if (rigidbody.moveRotation) frame.setRotation(ToBullet(*rigidbody.moveRotation));
    const bool placed = moved || rigidbody.movePosition || rigidbody.moveRotation;
    if (rigidbody.isKinematic) {
      // Bullet compares this pose with the last one to get the body's velocity, and so it can push
      // and carry others. A move of 0.1 m in a step of 0.02 s counts as 5 m/s. Forces and set
      // velocities have no bearing on a kinematic body, hence the early return.
      entry.motion->setWorldTransform(frame);
      if (refreshBounds && placed) {
        body.setWorldTransform(frame);
        world.updateSingleAabb(&body);
      }
      return;
    }
    if (placed) {
      body.setWorldTransform(frame);
      body.activate(true);
      if (refreshBounds) world.updateSingleAabb(&body);
    }
    if (rigidbody.velocitySet) body.setLinearVelocity(ToBullet(rigidbody.velocity));
    if (rigidbody.angularVelocitySet)
      body.setAngularVelocity(ToBullet(rigidbody.angularVelocity / kDegreesPerRadian));
    const bool pushed = rigidbody.force != glm::vec3(0) || rigidbody.torque != glm::vec3(0) ||
                        rigidbody.impulse != glm::vec3(0) ||
                        rigidbody.angularImpulse != glm::vec3(0);
    // Bullet does not wake a sleeping body when a force is applied, and a sleeping body is not
    // moved, so the push would be lost.
    if (pushed || rigidbody.velocitySet || rigidbody.angularVelocitySet) body.activate(true);
    if (pushed) {
      body.applyCentralForce(ToBullet(rigidbody.force));
      body.applyTorque(ToBullet(rigidbody.torque));
      body.applyCentralImpulse(ToBullet(rigidbody.impulse));
      body.applyTorqueImpulse(ToBullet(rigidbody.angularImpulse));
    }
    // Comes last so that a request to sleep wins over the pushes above: the velocities they caused
    // are zeroed again.
    if (rigidbody.sleepRequest) {
      if (*rigidbody.sleepRequest) {
        body.setActivationState(ISLAND_SLEEPING);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
      } else {
        body.activate(true);
      }
    }
    // After a sync no WriteBack follows, so the velocities that result from the lines above are
    // handed to the component here.
    if (refreshBounds) {
      rigidbody.velocity = FromBullet(body.getLinearVelocity());
      rigidbody.angularVelocity = FromBullet(body.getAngularVelocity()) * kDegreesPerRadian;
    }
  }

  /// After a step: the bodies' poses into their transforms, and their motion into the components.
  void WriteBack() {
    for (BodyEntry& entry : bodies) {
      Rigidbody* rigidbody = entry.rigidbody.Get();
      if (!entry.inUse || !rigidbody || !entry.body) continue;
      btRigidBody& body = *entry.body;
      Transform& transform = rigidbody->GetTransform();
      // A kinematic body is led by its transform, so nothing is written to it unless a move was
      // asked for through the component.
      if (!rigidbody->isKinematic || rigidbody->movePosition || rigidbody->moveRotation) {
        const btTransform& frame = body.getWorldTransform();
        const glm::vec3 position = FromBullet(frame.getOrigin());
        const glm::quat rotation = FromBullet(frame.getRotation());
        if (position != transform.Position()) transform.SetPosition(position);
        transform.SetRotation(rotation);
      }
      // Read back from the transform and not taken from Bullet's frame: any rounding on the way
      // through the transform would otherwise look like an outside move in the next PushBodyState.
      entry.pose = transform.LocalToWorld();
      rigidbody->velocity = FromBullet(body.getLinearVelocity());
      rigidbody->angularVelocity = FromBullet(body.getAngularVelocity()) * kDegreesPerRadian;
      // Requests hold for one step. They are cleared here, after the simulation has used them.
      rigidbody->velocitySet = rigidbody->angularVelocitySet = false;
      rigidbody->force = rigidbody->torque = rigidbody->impulse = rigidbody->angularImpulse =
          glm::vec3(0);
      rigidbody->movePosition.reset();
      rigidbody->moveRotation.reset();
      rigidbody->sleepRequest.reset();
      rigidbody->sleeping = !rigidbody->isKinematic && !body.isActive();
    }
  }

  // Contacts --------------------------------------------------------------------------------------

  /// Pairs go in the order their colliders were made: a generation is unique and follows the
  /// play, while a slot is whichever one was free, and so depends on every other object made,
  /// drawing's own among them.
  static bool KeyLess(const Pair& x, const Pair& y) {
    // The trigger flag is part of the key, so a pair that turns from solid to trigger counts as
    // two pairs. With generations 3 and 7, the old (3, 7, false) sorts before the new (3, 7,
    // true): first a collision exit, then a trigger enter.
    const auto key = [](const Pair& p) {
      return std::tuple(p.a.generation, p.b.generation, p.trigger);
    };
    return key(x) < key(y);
  }

  // The velocity of the body's surface at a world point, spin included, which is why the point is
  // first made relative to the centre of mass. Anything that is not a rigid body counts as still,
  // a trigger's own object among them.
  static glm::vec3 VelocityAt(const btCollisionObject* object, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(object);
    if (!body) return glm::vec3(0);
    return FromBullet(body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()));
  }

  /// The pairs touching after this step, from Bullet's contact manifolds.
  void GatherPairs() {
    current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      const btCollisionObject* objectA = manifold->getBody0();
      const btCollisionObject* objectB = manifold->getBody1();
      // One manifold covers two Bullet objects, but with compounds its points may belong to
      // several collider pairs. The search below looks only at pairs added since this mark;
      // repeats across manifolds are dropped after the sort.
      const size_t firstOfManifold = current.size();
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold->getContactPoint(p);
        int slotA = ColliderSlotOf(objectA, point.m_index0);
        int slotB = ColliderSlotOf(objectB, point.m_index1);
        if (slotA < 0 || slotB < 0) continue;
        const ColliderEntry* entryA = &colliders[static_cast<size_t>(slotA)];
        const ColliderEntry* entryB = &colliders[static_cast<size_t>(slotB)];
        const bool trigger = entryA->trigger || entryB->trigger;
        // A trigger counts only true overlaps, not the points kept within reach of one.
        if (trigger && point.getDistance() > 0) continue;
        const glm::vec3 where =
            FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        glm::vec3 normal = FromBullet(point.m_normalWorldOnB);  // from B toward A
        glm::vec3 velocity = VelocityAt(objectA, point.getPositionWorldOnA()) -
                             VelocityAt(objectB, point.getPositionWorldOnB());
        ObjectId idA = entryA->collider.Id(), idB = entryB->collider.Id();
        // Bullet's choice of A and B can differ from step to step, so the older collider always
        // becomes a. Otherwise a pair could come back as (9, 4) after (4, 9) and be told as an
        // exit and an enter. The normal and velocity are negated with the swap, which keeps the
        // normal pointing toward a.
        const bool swapped = idB.generation < idA.generation;
        if (swapped) {
          std::swap(idA, idB);
          std::swap(entryA, entryB);
          normal = -normal;
          velocity = -velocity;
        }
        Pair* pair = nullptr;
        for (size_t i = firstOfManifold; i < current.size(); ++i)
          if (current[i].a == idA && current[i].b == idB) pair = &current[i];
        if (!pair) {
          pair = &current.emplace_back();
          pair->a = idA;
          pair->b = idB;
          pair->trigger = trigger;
          pair->colliderA = entryA->collider;
          pair->colliderB = entryB->collider;
          pair->bodyA = BodyRefOf(*entryA);
          pair->bodyB = BodyRefOf(*entryB);
          // Taken from the first point of the pair; later points add only their position, normal
          // and separation.
          pair->velocityAB = velocity;
        }
        if (pair->pointCount < Collision::kMaxContacts)
          pair->points[static_cast<size_t>(pair->pointCount++)] = {where, normal,
                                                                   point.getDistance()};
      }
    }
    // DeliverContacts walks this list and the previous one side by side, which works only if both
    // are sorted by the same key.
    std::sort(current.begin(), current.end(), KeyLess);
    // Two manifolds may hold the same pair (a compound's children); keep the first.
    current.erase(std::unique(current.begin(), current.end(),
                              [](const Pair& x, const Pair& y) {
                                // Compares whole ids, while the sort looks at generations; a
                                // generation is unique, so equal pairs do end up next to each
                                // other.
                                return x.a == y.a && x.b == y.b && x.trigger == y.trigger;
                              }),
                  current.end());
  }

  Ref<Rigidbody> BodyRefOf(const ColliderEntry& entry) const {
    if (entry.body < 0) return nullptr;
    return bodies[static_cast<size_t>(entry.body)].rigidbody;
  }

  /// Compares this step's pairs with the last step's and delivers enter, stay and exit.
  void DeliverContacts() {
    // Merges two sorted lists. With P1 and P2 touching before and P2 and P3 now, the result is
    // exit P1, stay P2, enter P3. The list is complete before the first callback runs, so what a
    // callback does cannot change which events are due.
    deliveries.clear();
    size_t i = 0, j = 0;
    while (i < current.size() || j < previous.size()) {
      if (j == previous.size() || (i < current.size() && KeyLess(current[i], previous[j]))) {
        deliveries.push_back({Phase::Enter, i++, false});
      } else if (i == current.size() || KeyLess(previous[j], current[i])) {
        deliveries.push_back({Phase::Exit, j++, true});
      } else {
        deliveries.push_back({Phase::Stay, i++, false});
        ++j;
      }
    }
    for (const Delivery& delivery : deliveries) {
      // Both sides hear of the same pair, the older collider's side first.
      const Pair& pair = delivery.fromPrevious ? previous[delivery.pair] : current[delivery.pair];
      DeliverSide(delivery.phase, pair, true);
      DeliverSide(delivery.phase, pair, false);
    }
    // This step's pairs become the ones to compare with next time. The other vector keeps its
    // memory and is cleared by the next GatherPairs.
    std::swap(previous, current);
  }

  // Turns the shared pair into the view of one side. The stored values are relative to a, so the b
  // side gets the normals and velocity negated, and the rigid body it is told of is a's.
  void DeliverSide(Phase phase, const Pair& pair, bool sideA) {
    const Ref<Collider>& self = sideA ? pair.colliderA : pair.colliderB;
    const Ref<Collider>& other = sideA ? pair.colliderB : pair.colliderA;
    Collider* selfCollider = self.Get();
    // A destroyed collider hears nothing, but the other side is still told of the exit on its own
    // turn.
    if (!selfCollider || !selfCollider->IsAlive()) return;
    Collision collision;
    if (!pair.trigger) {
      collision.collider = other;
      collision.rigidbody = sideA ? pair.bodyB : pair.bodyA;
      if (Collider* live = other.Get()) collision.object = live->OwnerRef();
      collision.self = self;
      const float sign = sideA ? 1.0f : -1.0f;
      collision.relativeVelocity = pair.velocityAB * sign;
      // An exit carries no points: the pair comes from the last step in which they touched, so its
      // points are out of date.
      if (phase != Phase::Exit) {
        collision.contactCount = pair.pointCount;
        for (int k = 0; k < pair.pointCount; ++k) {
          ContactPoint point = pair.points[static_cast<size_t>(k)];
          point.normal *= sign;
          collision.contacts[static_cast<size_t>(k)] = point;
        }
      }
    } else if (!other) {
      return;  // a trigger call names the other collider, which is gone
    }
    const Ref<Rigidbody>& body = sideA ? pair.bodyA : pair.bodyB;
    Ref<SceneObject> own = selfCollider->OwnerRef();
    Ref<SceneObject> bodyObject = body ? body->OwnerRef() : Ref<SceneObject>();
    NotifyObject(own, phase, pair.trigger, collision, other);
    // A collider on the same object as its rigid body would otherwise be told twice.
    if (bodyObject && bodyObject != own)
      NotifyObject(bodyObject, phase, pair.trigger, collision, other);
  }

  void NotifyObject(const Ref<SceneObject>& object, Phase phase, bool trigger,
                    const Collision& collision, const Ref<Collider>& other) {
    // Index, and resolve each time: a callback may add, destroy or disable components.
    for (size_t k = 0;; ++k) {
      SceneObject* target = object.Get();
      // The size is read again each time round, so components added or removed by a callback are
      // taken into account.
      if (!target || !target->IsAlive() || k >= target->Components().size()) return;
      Component* live = target->Components()[k].Get();
      if (!live || !live->IsActiveAndEnabled()) continue;
      auto* receiver = dynamic_cast<ContactReceiver*>(live);
      if (!receiver) continue;
      // An exception from one receiver is logged and goes no further, so the remaining receivers
      // and pairs are still served and the step completes.
      try {
        if (trigger) {
          Collider* otherCollider = other.Get();
          // An earlier receiver may have destroyed the other collider, and a trigger call has to
          // pass a reference to a live one.
          if (!otherCollider) return;
          if (phase == Phase::Enter) receiver->OnTriggerEnter(*otherCollider);
          if (phase == Phase::Stay) receiver->OnTriggerStay(*otherCollider);
          if (phase == Phase::Exit) receiver->OnTriggerExit(*otherCollider);
        } else {
          if (phase == Phase::Enter) receiver->OnCollisionEnter(collision);
          if (phase == Phase::Stay) receiver->OnCollisionStay(collision);
          if (phase == Phase::Exit) receiver->OnCollisionExit(collision);
        }
      } catch (const std::exception& error) {
        owner.engine.Logger().Error(fmt::format("contact callback failed: {}", error.what()),
                                    live->LogName());
      } catch (...) {
        owner.engine.Logger().Error("contact callback failed", live->LogName());
      }
    }
  }

  /// Gathers the colliders that a query object overlaps.
  struct OverlapGather final : btCollisionWorld::ContactResultCallback {
    using Visit = void (*)(void* context, int slot);
    Impl* impl = nullptr;
    const btCollisionObject* query = nullptr;
    uint32_t mask = 0;
    QueryTriggers triggers = QueryTriggers::Ignore;
    void* context = nullptr;
    Visit visit = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl->PassesQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                               triggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int index0, const btCollisionObjectWrapper* wrap1, int,
                             int index1) override {
      // Bullet may also report points that are merely close; a positive distance means a gap,
      // which is not an overlap.
      if (point.getDistance() > 0) return 0;
      // The probe can come as either side of the contact, so the side is checked before picking
      // the other object and its child index.
      const bool queryFirst = wrap0->getCollisionObject() == query;
      const btCollisionObject* other =
          queryFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
      const int slot = impl->ColliderSlotOf(other, queryFirst ? index1 : index0);
      if (slot >= 0) visit(context, slot);
      return 0;
    }
  };

  PhysicsWorld& owner;
  // The world keeps pointers to this group, so it must be declared before the world: built earlier
  // and destroyed later.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  PairFilter filter;
  std::vector<ColliderEntry> colliders;
  std::vector<BodyEntry> bodies;
  std::vector<int> dirtyColliders, dirtyBodies;
  std::vector<Pair> current, previous;
  std::vector<Delivery> deliveries;
};

// Queries -----------------------------------------------------------------------------------------

namespace {

/// Keeps `hits` sorted nearest first with one entry a collider, dropping the farthest when full.
int InsertHit(std::span<RaycastHit> hits, int count, const RaycastHit& hit) {
  // One collider can report several hits, as a mesh does for its triangles. If it is already
  // listed, the nearer hit stays; a nearer newcomer has the old entry closed up first and is then
  // placed as if new.
  for (int i = 0; i < count; ++i) {
    if (hits[static_cast<size_t>(i)].collider.Id() != hit.collider.Id()) continue;
    if (hit.distance >= hits[static_cast<size_t>(i)].distance) return count;
    for (int k = i; k + 1 < count; ++k)
      hits[static_cast<size_t>(k)] = hits[static_cast<size_t>(k + 1)];
    --count;
    break;
  }
  const int capacity = static_cast<int>(hits.size());
  // Reads the last entry, so hits must not be empty; the callers return early in that case.
  if (count == capacity && hit.distance >= hits[static_cast<size_t>(count - 1)].distance)
    return count;
  // When full, the farthest entry gives up its place. With room for two and distances 1 and 4
  // held, a hit at 2 starts at index 1, is not moved past 1, and replaces the 4. Equal distances
  // keep the order they came in.
  int at = count == capacity ? count - 1 : count++;
  while (at > 0 && hits[static_cast<size_t>(at - 1)].distance > hit.distance) {
    hits[static_cast<size_t>(at)] = hits[static_cast<size_t>(at - 1)];
    --at;
  }
  hits[static_cast<size_t>(at)] = hit;
  return count;
}

}  // namespace

// The world ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& owner) : engine(owner) {
  // Comes before the Impl is made and any object can ask the filter, so every layer collides with
  // every other until told otherwise.
  std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
  impl = std::make_unique<Impl>(*this);
  engine.AddPhase(FramePhase::FixedStep, kPhysicsOrder,
                  [this] { Step(engine.Time().FixedDeltaTime()); });
}

// Defined here because destroying the pointer needs the full type of Impl, which is known only in
// this source.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(glm::vec3 value) {
  gravity = value;
  impl->world.setGravity(ToBullet(value));
  for (Impl::BodyEntry& entry : impl->bodies)
    if (entry.body) entry.body->activate(true);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
    throw std::out_of_range(fmt::format("layers go from 0 to 31, not {} and {}", a, b));
  // Skips the rebuild of every collider when nothing changes.
  if (LayersCollide(a, b) == collide) return;
  if (collide) {
    // Both rows are kept alike because LayersCollide reads only the first layer's row. For layers
    // 3 and 5, bit 5 changes in row 3 and bit 3 in row 5, so the order of the arguments never
    // matters.
    layerMatrix[a] |= LayerBit(b);
    layerMatrix[b] |= LayerBit(a);
  } else {
    layerMatrix[a] &= ~LayerBit(b);
    layerMatrix[b] &= ~LayerBit(a);
  }
  // Pairs already found were filtered with the old matrix: make them all anew.
  for (size_t i = 0; i < impl->colliders.size(); ++i)
    if (impl->colliders[i].inUse) impl->MarkCollider(static_cast<int>(i));
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  // The mask keeps the row index within the table: a layer of 33 would read row 1.
  return (layerMatrix[a & 31] & LayerBit(b)) != 0;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  // A slot of 0 or more means the collider is already in the world, so a second call does nothing.
  if (collider.physicsSlot >= 0) return;
  const int slot = Impl::TakeSlot(impl->colliders);
  Impl::ColliderEntry& entry = impl->colliders[static_cast<size_t>(slot)];
  entry.collider = Ref<Collider>(&collider);
  entry.inUse = true;
  collider.physicsSlot = slot;
  impl->MarkCollider(slot);
  colliders.push_back(entry.collider);
  ++colliderSetVersion;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (collider.physicsSlot < 0) return;
  // Removes it at once and does not wait for the next build, so the caller may destroy the
  // collider afterwards. If it was touching something, the pair is missing after the next step and
  // an exit is due.
  impl->FreeCollider(collider.physicsSlot);
  collider.physicsSlot = -1;
  std::erase(colliders, Ref<Collider>(&collider));
  ++colliderSetVersion;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  if (collider.physicsSlot >= 0) impl->MarkCollider(collider.physicsSlot);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body.physicsSlot >= 0) return;
  const int slot = Impl::TakeSlot(impl->bodies);
  Impl::BodyEntry& entry = impl->bodies[static_cast<size_t>(slot)];
  entry.rigidbody = Ref<Rigidbody>(&body);
  entry.inUse = true;
  // Set before colliders are queued: BuildCollider attaches a collider only to a body that has a
  // slot.
  body.physicsSlot = slot;
  impl->MarkBody(slot);
  // Colliders on it and below it now move with it.
  for (size_t i = 0; i < impl->colliders.size(); ++i) {
    Impl::ColliderEntry& child = impl->colliders[i];
    Collider* collider = child.collider.Get();
    // Colliders that were static until now have objects of their own; rebuilding moves them into
    // the compound, or makes a trigger kinematic.
    if (child.inUse && collider && collider->AttachedRigidbody() == Ref<Rigidbody>(&body))
      impl->MarkCollider(static_cast<int>(i));
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  if (body.physicsSlot < 0) return;
  const int slot = body.physicsSlot;
  Impl::BodyEntry& entry = impl->bodies[static_cast<size_t>(slot)];
  // First out of the world, then freed by the reset below, so that the world never points at a
  // freed body.
  if (entry.body && entry.body->isInWorld()) impl->world.removeRigidBody(entry.body.get());
  for (size_t i = 0; i < impl->colliders.size(); ++i) {
    Impl::ColliderEntry& child = impl->colliders[i];
    if (!child.inUse || child.body != slot) continue;
    if (child.object) {
      impl->world.removeCollisionObject(child.object.get());
      child.object.reset();
    }
    // Cuts the link before the slot is freed. The slot may soon hold another body, and the
    // collider's next detach would then take that one out of the world by mistake. Until it is
    // rebuilt, the collider is in the world in no form.
    child.body = -1;
    impl->MarkCollider(static_cast<int>(i));
  }
  entry = Impl::BodyEntry{};
  body.physicsSlot = -1;
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
  if (body.physicsSlot >= 0) impl->MarkBody(body.physicsSlot);
}

// For queries made between steps. They build what is queued but do not look at transforms, so
// without this call they see objects that were moved since the last step at their old place.
void PhysicsWorld::SyncTransforms() { impl->FollowScene(true); }

void PhysicsWorld::Step(float seconds) {
  // With no time passed there is nothing to compare, so no contact events are sent either.
  if (seconds <= 0) return;
  impl->FollowScene(false);
  // Zero substeps tells Bullet to advance by exactly the time given in one go, with no clock of
  // its own, since the engine already calls at a fixed rate.
  impl->world.stepSimulation(seconds, 0, seconds);
  // Before the callbacks, so that receivers see the poses and velocities of the step their
  // contacts belong to.
  impl->WriteBack();
  impl->GatherPairs();
  impl->DeliverContacts();
}

int PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, std::span<RaycastHit> hits,
                          float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  impl->ProcessDirty();
  const float length = glm::length(direction);
  // The negated test also turns away a NaN distance, for which every comparison is false.
  if (hits.empty() || length <= 0 || !(maxDistance > 0)) return 0;
  // Bullet reports hits as fractions of the ray, and an infinite ray has no usable fractions. With
  // a reach of 100, a fraction of 0.25 is a hit at 25.
  const float reach = std::min(maxDistance, kLongestCast);
  const glm::vec3 end = origin + direction / length * reach;

  // Collects every hit where Bullet would keep the closest. Returning the untouched closest
  // fraction leaves the ray at full length, so colliders behind the first are still tested.
  struct AllHits final : btCollisionWorld::RayResultCallback {
    Impl* impl;
    uint32_t mask;
    QueryTriggers triggers;
    std::span<RaycastHit> hits;
    int count = 0;
    btVector3 from, to;
    float reach;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl->PassesQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                               triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
      const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
      const int slot = impl->ColliderSlotOf(result.m_collisionObject, child);
      if (slot < 0) return m_closestHitFraction;
      btVector3 normal = result.m_hitNormalLocal;
      // Bullet gives some normals in the object's frame; only the rotation applies to a direction.
      if (!normalInWorldSpace)
        normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
      RaycastHit hit;
      hit.point = FromBullet(from.lerp(to, result.m_hitFraction));
      hit.normal = glm::normalize(FromBullet(normal));
      hit.distance = result.m_hitFraction * reach;
      hit.collider = impl->colliders[static_cast<size_t>(slot)].collider;
      count = InsertHit(hits, count, hit);
      return m_closestHitFraction;  // 1: go on for every hit
    }
  } callback;
  callback.impl = impl.get();
  callback.mask = layerMask;
  callback.triggers = triggers;
  callback.hits = hits;
  callback.from = ToBullet(origin);
  callback.to = ToBullet(end);
  callback.reach = reach;
  // The default ray against convex shapes is approximate: it may report a hit beside a box.
  callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  impl->world.rayTest(callback.from, callback.to, callback);
  return callback.count;
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  // A list with room for one makes InsertHit keep just the nearest. On a miss the caller's hit is
  // left as it was.
  RaycastHit nearest[1];
  if (Raycast(origin, direction, nearest, maxDistance, layerMask, triggers) == 0) return false;
  hit = nearest[0];
  return true;
}

// Works in two passes over one result list: a contact test for what the ball touches at the start,
// then a sweep for what it meets on the way. Distances tell how far the ball's centre travels, not
// how far away the contact point is.
int PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                             std::span<RaycastHit> hits, float maxDistance, uint32_t layerMask,
                             QueryTriggers triggers) {
  impl->ProcessDirty();
  const float length = glm::length(direction);
  // A distance of 0 is allowed here, unlike in Raycast: it asks only for the overlaps at the
  // start.
  if (hits.empty() || length <= 0 || !(maxDistance >= 0)) return 0;
  const glm::vec3 unit = direction / length;
  // A zero or negative radius becomes a tiny ball, so the cast acts nearly like a ray.
  btSphereShape ball(std::max(radius, 1e-4f));

  // What the ball already overlaps comes first, at distance 0.
  struct Start {
    PhysicsWorld::Impl* impl;
    std::span<RaycastHit> hits;
    int count;
    glm::vec3 origin, unit;
  } start{impl.get(), hits, 0, origin, unit};
  btCollisionObject probe;
  probe.setCollisionShape(&ball);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(origin)));
  probe.setUserIndex2(kQueryObject);
  Impl::OverlapGather overlaps;
  overlaps.impl = impl.get();
  overlaps.query = &probe;
  overlaps.mask = layerMask;
  overlaps.triggers = triggers;
  overlaps.context = &start;
  overlaps.visit = [](void* context, int slot) {
    auto& state = *static_cast<Start*>(context);
    RaycastHit hit;
    hit.collider = state.impl->colliders[static_cast<size_t>(slot)].collider;
    hit.point = hit.collider->ClosestPoint(state.origin);
    // A ball that starts inside a shape has no surface it ran into, so the normal points straight
    // back along the cast.
    hit.normal = -state.unit;
    hit.distance = 0;
    state.count = InsertHit(state.hits, state.count, hit);
  };
  impl->world.contactTest(&probe, overlaps);

  const float reach = std::min(maxDistance, kLongestCast);
  if (reach <= 0) return start.count;
  struct AllSweeps final : btCollisionWorld::ConvexResultCallback {
    Impl* impl;
    uint32_t mask;
    QueryTriggers triggers;
    std::span<RaycastHit> hits;
    int count;
    float reach;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl->PassesQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                               triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
      const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
      const int slot = impl->ColliderSlotOf(result.m_hitCollisionObject, child);
      if (slot < 0) return m_closestHitFraction;
      btVector3 normal = result.m_hitNormalLocal;
      if (!normalInWorldSpace)
        normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
      RaycastHit hit;
      // Bullet gives this point in world space in spite of its name, so it needs no conversion,
      // while the normal may.
      hit.point = FromBullet(result.m_hitPointLocal);
      hit.normal = glm::normalize(FromBullet(normal));
      hit.distance = result.m_hitFraction * reach;
      hit.collider = impl->colliders[static_cast<size_t>(slot)].collider;
      count = InsertHit(hits, count, hit);
      return m_closestHitFraction;
    }
  } sweeps;
  sweeps.impl = impl.get();
  sweeps.mask = layerMask;
  sweeps.triggers = triggers;
  sweeps.hits = hits;
  // Goes on filling the list the overlaps began. A collider already there at distance 0 cannot be
  // replaced by its sweep hit, because InsertHit wants a smaller distance.
  sweeps.count = start.count;
  sweeps.reach = reach;
  const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * reach));
  impl->world.convexSweepTest(&ball, from, to, sweeps);
  return sweeps.count;
}

// Writes each overlapped collider once, in the order Bullet reports them and not by distance. Once
// the span is full, further colliders are dropped, so a result equal to its size may not be all of
// them.
int PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::span<Ref<Collider>> found,
                                uint32_t layerMask, QueryTriggers triggers) {
  impl->ProcessDirty();
  if (found.empty()) return 0;
  btSphereShape ball(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&ball);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  probe.setUserIndex2(kQueryObject);
  struct State {
    PhysicsWorld::Impl* impl;
    std::span<Ref<Collider>> found;
    int count;
  } state{impl.get(), found, 0};
  Impl::OverlapGather overlaps;
  overlaps.impl = impl.get();
  overlaps.query = &probe;
  overlaps.mask = layerMask;
  overlaps.triggers = triggers;
  overlaps.context = &state;
  overlaps.visit = [](void* context, int slot) {
    auto& s = *static_cast<State*>(context);
    const Ref<Collider>& collider = s.impl->colliders[static_cast<size_t>(slot)].collider;
    // A compound or a mesh can report the same collider for several points, so those already found
    // are skipped.
    for (int i = 0; i < s.count; ++i)
      if (s.found[static_cast<size_t>(i)] == collider) return;
    if (s.count < static_cast<int>(s.found.size()))
      s.found[static_cast<size_t>(s.count++)] = collider;
  };
  impl->world.contactTest(&probe, overlaps);
  return state.count;
}

// Sweeps one ball size along many segments and returns how many of them hit something, not what
// they hit. Segments are paired by index, and when the spans differ in length the surplus is
// ignored. Triggers never count.
int SweepSpheresWithBullet(PhysicsWorld& world, std::span<const glm::vec3> from,
                           std::span<const glm::vec3> to, float radius, uint32_t layerMask) {
  PhysicsWorld::Impl& impl = *world.impl;
  impl.ProcessDirty();
  btSphereShape ball(std::max(radius, 1e-4f));
  // The closest hit is enough for a yes or no, and it lets Bullet skip whatever lies beyond the
  // nearest hit so far. Each segment needs a fresh one, since the callback remembers its hit.
  struct Nearest final : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    PhysicsWorld::Impl* impl = nullptr;
    uint32_t mask = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl->PassesQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                               QueryTriggers::Ignore);
    }
  };
  int met = 0;
  const size_t count = std::min(from.size(), to.size());
  for (size_t i = 0; i < count; ++i) {
    const btVector3 start = ToBullet(from[i]), end = ToBullet(to[i]);
    Nearest nearest(start, end);
    nearest.impl = &impl;
    nearest.mask = layerMask;
    impl.world.convexSweepTest(&ball, btTransform(btQuaternion::getIdentity(), start),
                               btTransform(btQuaternion::getIdentity(), end), nearest);
    if (nearest.hasHit()) ++met;
  }
  return met;
}

}  // namespace cf
