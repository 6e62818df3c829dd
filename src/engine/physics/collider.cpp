/*
 * Implements the box, sphere and mesh colliders: their described fields, setters, world bounds and
 * nearest points. A setter that changes the shape ends in ShapeChanged, which raises the version
 * that caches compare and tells the physics world if the collider is in it. The geometric queries
 * read the transform on each call and keep no world-space copy, so a moved object needs no notice
 * here.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <limits>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace cf {

namespace {

glm::vec3 ClosestPointOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  // Voronoi regions of the triangle, vertex first, then edges, then the face.
  const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  // Behind `a` along both edges, so the corner itself is nearest.
  if (d1 <= 0 && d2 <= 0) return a;
  const glm::vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  // vc, vb and va are the unscaled weights of c, b and a; one at or below zero puts the point on
  // or beyond the edge opposite that corner.
  const float vc = d1 * d4 - d3 * d2;
  // For a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4 and d3 is -12, so the point lies
  // 4/16 along ab, at (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const glm::vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // The point projects inside the face. With the same triangle and p (1,1,5), va, vb and vc are
  // 128, 64 and 64, which gives weights of a quarter for b and c and the point (1,1,0).
  const float denominator = 1.0f / (va + vb + vc);
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

float MaxAbs(glm::vec3 v) {
  const glm::vec3 a = glm::abs(v);
  return std::max({a.x, a.y, a.z});
}

}  // namespace

// Collider ----------------------------------------------------------------------------------------

void Collider::Describe(TypeBuilder<Collider>& type) {
  type.Named("Engine.Collider").Base<Component>().Field("isTrigger", &Collider::isTrigger);
}

void Collider::SetIsTrigger(bool trigger) {
  // An unchanged flag must not raise the version, or the particle world would gather all its
  // colliders again for nothing.
  if (isTrigger == trigger) return;
  isTrigger = trigger;
  ShapeChanged();
}

// Searches the collider's own object first, then each parent. A disabled body is passed over and
// the search goes on upwards, so the collider can belong to a body further up.
Ref<Rigidbody> Collider::AttachedRigidbody() const {
  for (Ref<Transform> at = Owner().TransformRef(); at; at = at->Parent())
    for (const Ref<Component>& component : at->Owner().Components())
      if (auto* body = dynamic_cast<Rigidbody*>(component.Get());
          body && body->IsAlive() && body->IsActiveAndEnabled())
        return Ref<Rigidbody>(body);
  return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Of(Engine::Current()).AddCollider(*this); }

void Collider::OnDisable() { PhysicsWorld::Of(Engine::Current()).RemoveCollider(*this); }

void Collider::ShapeChanged() {
  ++shapeVersion;
  // The version rises even outside the physics world, but only a collider with a slot there is
  // reported.
  if (physicsSlot >= 0) PhysicsWorld::Of(Engine::Current()).ColliderChanged(*this);
}

// BoxCollider -------------------------------------------------------------------------------------

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
  type.Named("Engine.BoxCollider")
      .Base<Collider>()
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
}

// Doesn't compare with the old value, so setting the same centre again still counts as a change of
// shape.
void BoxCollider::SetCenter(glm::vec3 value) {
  center = value;
  ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 value) {
  size = glm::abs(value);
  ShapeChanged();
}

cf::Bounds BoxCollider::Bounds() const {
  const Transform& transform = GetTransform();
  const glm::mat3 rotation = glm::mat3_cast(transform.Rotation());
  const glm::vec3 half = glm::abs(size * transform.LossyScale()) * 0.5f;
  glm::vec3 extents{0};
  // Each rotated axis adds its reach along the world axes. Half sizes (2,1,1) turned 90 degrees
  // about z give extents (1,2,1).
  for (int axis = 0; axis < 3; ++axis) extents += glm::abs(rotation[axis]) * half[axis];
  return {transform.TransformPoint(center), extents};
}

glm::vec3 BoxCollider::ClosestPoint(glm::vec3 point) const {
  const Transform& transform = GetTransform();
  const glm::quat rotation = transform.Rotation();
  const glm::vec3 half = glm::abs(size * transform.LossyScale()) * 0.5f;
  const glm::vec3 origin = transform.TransformPoint(center);
  // Undoes rotation and position but not scale, which `half` already includes, so the clamp works
  // in world units.
  const glm::vec3 local = glm::inverse(rotation) * (point - origin);
  return origin + rotation * glm::clamp(local, -half, half);
}

// SphereCollider ----------------------------------------------------------------------------------

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
  type.Named("Engine.SphereCollider")
      .Base<Collider>()
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
}

void SphereCollider::SetCenter(glm::vec3 value) {
  center = value;
  ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  radius = std::abs(value);
  ShapeChanged();
}

glm::vec3 SphereCollider::WorldCenter() const { return GetTransform().TransformPoint(center); }

// Scale (1,-3,2) turns a radius of 0.5 into 1.5: the largest axis counts by its size, whatever its
// sign.
float SphereCollider::WorldRadius() const { return radius * MaxAbs(GetTransform().LossyScale()); }

cf::Bounds SphereCollider::Bounds() const { return {WorldCenter(), glm::vec3(WorldRadius())}; }

glm::vec3 SphereCollider::ClosestPoint(glm::vec3 point) const {
  const glm::vec3 middle = WorldCenter();
  const glm::vec3 offset = point - middle;
  const float distance = glm::length(offset);
  const float r = WorldRadius();
  // A point at the very centre takes the first branch, since 0 <= r, so the division never sees a
  // zero distance.
  return distance <= r ? point : middle + offset * (r / distance);
}

// MeshCollider ------------------------------------------------------------------------------------

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
  type.Named("Engine.MeshCollider").Base<Collider>().Field("isGround", &MeshCollider::isGround);
}

void MeshCollider::SetTriangles(std::span<const glm::vec3> newVertices,
                                std::span<const uint32_t> newIndices) {
  // Both checks come before anything is stored, so a refused call leaves the old triangles and
  // version in place. Empty lists pass.
  if (newIndices.size() % 3 != 0)
    throw std::invalid_argument("a mesh collider takes three indices a triangle");
  for (uint32_t index : newIndices)
    if (index >= newVertices.size())
      throw std::invalid_argument("a mesh collider's index points past its vertices");
  vertices.assign(newVertices.begin(), newVertices.end());
  indices.assign(newIndices.begin(), newIndices.end());
  ShapeChanged();
}

void MeshCollider::SetGround(bool ground) {
  if (isGround == ground) return;
  isGround = ground;
  ShapeChanged();
}

cf::Bounds MeshCollider::Bounds() const {
  // Without vertices the loop below would leave low and high at their inverted starting values, so
  // an empty mesh gets a box of no size at its position.
  if (vertices.empty()) return {GetTransform().Position(), glm::vec3(0)};
  const glm::mat4& toWorld = GetTransform().LocalToWorld();
  glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  for (glm::vec3 vertex : vertices) {
    const glm::vec3 world = glm::vec3(toWorld * glm::vec4(vertex, 1));
    low = glm::min(low, world);
    high = glm::max(high, world);
  }
  return cf::Bounds::FromMinMax(low, high);
}

glm::vec3 MeshCollider::ClosestPoint(glm::vec3 point) const {
  // With no triangles there is no first index to start from, so the object's position stands in.
  if (indices.empty()) return GetTransform().Position();
  const Transform& transform = GetTransform();
  // Bringing the one point into local space saves transforming every vertex.
  const glm::vec3 local = transform.InverseTransformPoint(point);
  // Nearness is judged in local space, which a uniform scale keeps exact.
  glm::vec3 best = vertices[indices[0]];
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec3 candidate = ClosestPointOnTriangle(
        local, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
    // The squared distance orders candidates just as the distance would, without a root; on a tie
    // the earlier triangle is kept.
    const float distance = glm::dot(candidate - local, candidate - local);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return transform.TransformPoint(best);
}

}  // namespace cf
