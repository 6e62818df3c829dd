/*
 * Gives the reflection system string names for the physics library's enums and for the fields of
 * its contact and cast records. RegisterPhysicsTypes is the entry point: it takes the caller's
 * registry, adds the enums value by value, then the components and the records. The Describe
 * functions above it pair each name with a member pointer, so a field left out of them is not
 * described.
 */
#include "engine/physics/register_types.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace cf {

void ContactPoint::Describe(TypeBuilder<ContactPoint>& type) {
  // The names are plain strings, apart from the C++ identifiers: renaming a member does not change
  // the name registered for it.
  type.Named("Engine.ContactPoint")
      .Field("point", &ContactPoint::point)
      .Field("normal", &ContactPoint::normal)
      .Field("separation", &ContactPoint::separation);
}

void Collision::Describe(TypeBuilder<Collision>& type) {
  type.Named("Engine.Collision")
      .Field("collider", &Collision::collider)
      .Field("rigidbody", &Collision::rigidbody)
      .Field("object", &Collision::object)
      .Field("self", &Collision::self)
      .Field("relativeVelocity", &Collision::relativeVelocity);
}

void RaycastHit::Describe(TypeBuilder<RaycastHit>& type) {
  type.Named("Engine.RaycastHit")
      .Field("point", &RaycastHit::point)
      .Field("normal", &RaycastHit::normal)
      .Field("distance", &RaycastHit::distance)
      .Field("collider", &RaycastHit::collider);
}

void RegisterPhysicsTypes(TypeRegistry& types) {
  // The last three flags are unions of the single-axis ones: FreezePosition is 2 | 4 | 8 = 14,
  // FreezeRotation is 112 and FreezeAll is 126. A mix such as X and Y position, 2 | 4 = 6, gets no
  // name of its own.
  types.Enum<RigidbodyConstraints>("Engine.RigidbodyConstraints")
      .Value("None", RigidbodyConstraints::None)
      .Value("FreezePositionX", RigidbodyConstraints::FreezePositionX)
      .Value("FreezePositionY", RigidbodyConstraints::FreezePositionY)
      .Value("FreezePositionZ", RigidbodyConstraints::FreezePositionZ)
      .Value("FreezeRotationX", RigidbodyConstraints::FreezeRotationX)
      .Value("FreezeRotationY", RigidbodyConstraints::FreezeRotationY)
      .Value("FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ)
      .Value("FreezePosition", RigidbodyConstraints::FreezePosition)
      .Value("FreezeRotation", RigidbodyConstraints::FreezeRotation)
      .Value("FreezeAll", RigidbodyConstraints::FreezeAll);
  types.Enum<ForceMode>("Engine.ForceMode")
      .Value("Force", ForceMode::Force)
      .Value("Acceleration", ForceMode::Acceleration)
      .Value("Impulse", ForceMode::Impulse)
      .Value("VelocityChange", ForceMode::VelocityChange);
  types.Enum<QueryTriggers>("Engine.QueryTriggers")
      .Value("Ignore", QueryTriggers::Ignore)
      .Value("Collide", QueryTriggers::Collide);
  types.Register<Collider>();
  types.Register<BoxCollider>();
  types.Register<SphereCollider>();
  types.Register<MeshCollider>();
  types.Register<Rigidbody>();
  types.Register<ContactPoint>();
  types.Register<Collision>();
  types.Register<RaycastHit>();
}

}  // namespace cf
