#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/physics/bounds.h"
#include "engine/scene/component.h"

namespace cf {

class Rigidbody;

/// Base of the shapes that take part in physics: contacts, triggers and casts. The shape follows
/// its object's transform, scaled by the transform's lossy scale. A collider moves with the
/// nearest enabled Rigidbody on its object or above it; without one it is static, and a static
/// collider whose transform moves is followed at the next fixed step. Its layer is its object's
/// Layer().
class Collider : public Component {
 public:
  static void Describe(TypeBuilder<Collider>& type);

  enum class Shape { Box, Sphere, Mesh };
  virtual Shape GetShape() const = 0;

  /// A trigger reports overlaps (OnTriggerEnter and so on) and pushes nothing.
  bool IsTrigger() const { return isTrigger; }
  void SetIsTrigger(bool trigger);

  /// The rigid body that moves this collider, or null for a static one.
  Ref<Rigidbody> AttachedRigidbody() const;

  /// The box in world space that holds the whole shape.
  virtual cf::Bounds Bounds() const = 0;
  /// The point of the shape nearest to `point` in world space; `point` itself when inside.
  virtual glm::vec3 ClosestPoint(glm::vec3 point) const = 0;

  /// Counts changes of the dimensions, the triangles and the trigger and ground flags, so that a
  /// cache of the shape knows when to refresh.
  uint32_t ShapeVersion() const { return shapeVersion; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  /// Tells the physics world that the dimensions changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger = false;
  uint32_t shapeVersion = 0;
  int physicsSlot = -1;  ///< The physics world's entry; -1 while not in the world.
};

/// A box of `size` around `center`, both in the object's local space.
class BoxCollider final : public Collider {
 public:
  static void Describe(TypeBuilder<BoxCollider>& type);
  Shape GetShape() const override { return Shape::Box; }

  glm::vec3 Center() const { return center; }
  void SetCenter(glm::vec3 value);
  glm::vec3 Size() const { return size; }
  void SetSize(glm::vec3 value);

  cf::Bounds Bounds() const override;
  glm::vec3 ClosestPoint(glm::vec3 point) const override;

 private:
  glm::vec3 center{0};
  glm::vec3 size{1};
};

/// A ball of `radius` around `center` in local space; the largest axis of the lossy scale scales
/// the radius.
class SphereCollider final : public Collider {
 public:
  static void Describe(TypeBuilder<SphereCollider>& type);
  Shape GetShape() const override { return Shape::Sphere; }

  glm::vec3 Center() const { return center; }
  void SetCenter(glm::vec3 value);
  float Radius() const { return radius; }
  void SetRadius(float value);
  /// The centre in world space and the radius after scaling.
  glm::vec3 WorldCenter() const;
  float WorldRadius() const;

  cf::Bounds Bounds() const override;
  glm::vec3 ClosestPoint(glm::vec3 point) const override;

 private:
  glm::vec3 center{0};
  float radius = 0.5f;
};

/// Triangles in the object's local space. It suits static and kinematic objects (the ground, a
/// street); a mesh on a dynamic body does not push. Marked as ground, it is also the height field
/// on which particles roll (see ParticleWorld).
class MeshCollider final : public Collider {
 public:
  static void Describe(TypeBuilder<MeshCollider>& type);
  Shape GetShape() const override { return Shape::Mesh; }

  /// Copies the triangles: `indices` holds three vertex indices a triangle.
  void SetTriangles(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices);
  std::span<const glm::vec3> Vertices() const { return vertices; }
  std::span<const uint32_t> Indices() const { return indices; }

  bool IsGround() const { return isGround; }
  void SetGround(bool ground);

  cf::Bounds Bounds() const override;
  /// The nearest point on any triangle.
  glm::vec3 ClosestPoint(glm::vec3 point) const override;

 private:
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  bool isGround = false;
};

}  // namespace cf
