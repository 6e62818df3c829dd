#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

#include "engine/core/event.h"
#include "engine/particles/collision_grid.h"
#include "engine/particles/particle_modules.h"
#include "engine/scene/component.h"

namespace cf {

class Collider;
class CollisionGrid;
class ParticleSystem;
class ParticleWorld;
class SceneObject;

/// One particle, as GetParticles hands it out and SetParticles takes it back.
struct Particle {
  glm::vec3 position{0};  ///< In the system's simulation space.
  glm::vec3 velocity{0};  ///< Its own motion, metres a second, in the simulation space.
  float startLifetime = 1;
  float remainingLifetime = 1;  ///< It dies when this reaches 0.
  float startSize = 1;
  glm::vec4 startColor{1};
  uint32_t randomSeed = 0;  ///< Picks its values where a module draws between two.

  static void Describe(TypeBuilder<Particle>& type);
};

/// One particle's contact with an object in a frame.
struct ParticleCollisionEvent {
  glm::vec3 intersection{0};  ///< World space: where the particle's centre was at the contact.
  glm::vec3 normal{0};        ///< World space, out of the surface hit.
  glm::vec3 velocity{0};      ///< World space: the particle's motion as it arrived.
  Ref<Collider> collider;     ///< The collider hit.

  static void Describe(TypeBuilder<ParticleCollisionEvent>& type);
};

/// Implemented by a component that wants to hear when particles hit a collider of its object.
/// Each particle system that hit the object calls it once a frame, however many of its particles
/// did, after all systems have moved; `system.Owner()` is the object of the particles, and
/// `system.GetCollisionEvents(Owner(), ...)` reads this frame's contacts during the call. Only
/// systems whose collision module sends messages call it.
class ParticleCollisionReceiver {
 public:
  virtual ~ParticleCollisionReceiver() = default;
  virtual void OnParticleCollision(ParticleSystem& system) = 0;
};

/// Emits and moves particles, which collide with the world's boxes, balls and ground (see
/// ParticleWorld). The particles live in flat arrays, one a field. Every random draw comes from
/// the engine's generator, so that one seed gives the same particles.
class ParticleSystem final : public Component {
 public:
  static void Describe(TypeBuilder<ParticleSystem>& type);

  MainModule& Main() { return main; }
  const MainModule& Main() const { return main; }
  EmissionModule& Emission() { return emission; }
  ShapeModule& Shape() { return shape; }
  SizeOverLifetimeModule& SizeOverLifetime() { return sizeOverLifetime; }
  ColorOverLifetimeModule& ColorOverLifetime() { return colorOverLifetime; }
  VelocityOverLifetimeModule& VelocityOverLifetime() { return velocityOverLifetime; }
  LimitVelocityOverLifetimeModule& LimitVelocityOverLifetime() { return limitVelocity; }
  CollisionModule& Collision() { return collision; }
  const CollisionModule& Collision() const { return collision; }

  /// Starts emitting, from the start of the cycle unless paused, when it resumes.
  void Play();
  /// Stops emitting; the particles live out their lives unless `clear`.
  void Stop(bool clear = false);
  /// Freezes emission and motion until Play.
  void Pause();
  /// Removes every particle.
  void Clear();
  /// Emits `count` particles now, playing or not.
  void Emit(int count);

  /// Playing: emitting, or a cycle that ended with particles still alive.
  bool IsPlaying() const { return playing; }
  bool IsPaused() const { return paused; }
  bool IsEmitting() const { return playing && !cycleEnded; }
  int ParticleCount() const { return static_cast<int>(positions.Size()); }
  /// Seconds into the cycle.
  float Time() const { return time; }

  /// Copies up to `particles.size()` particles out and returns how many. Their order changes as
  /// particles die and as the system regroups them by place.
  int GetParticles(std::span<Particle> particles) const;
  /// Replaces all particles by these (at most maxParticles).
  void SetParticles(std::span<const Particle> particles);
  /// A particle's size and colour now, after the over-lifetime modules.
  float CurrentSize(const Particle& particle) const;
  glm::vec4 CurrentColor(const Particle& particle) const;

  /// This frame's contacts with `other`, up to `events.size()`; returns how many were copied.
  int GetCollisionEvents(const SceneObject& other, std::span<ParticleCollisionEvent> events) const;
  /// How many contacts with `other` this frame holds.
  int CollisionEventCount(const SceneObject& other) const;

  /// Raised once a frame for each object that the particles hit (when messages are sent), after
  /// the object's receivers.
  Event<ParticleSystem&, SceneObject&> collided;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleWorld;
  /// A contact with a box, a ball or a ground past the first, linked to the next with the same
  /// object.
  struct RawEvent {
    glm::vec3 point, normal, velocity;
    int shape;   ///< As the grid numbers them; negative for the ground.
    int target;  ///< As the world numbers them.
    int next;    ///< The next event with the same object, or -1.
  };
  struct Touched {
    int target;
    ObjectId object;
    int first, last, count;  ///< Its linked events.
    bool ground;             ///< Whether the first ground's events are its too.
  };
  /// Three coordinates in three arrays, so that the passes over the particles run several at a
  /// time.
  struct Coordinates {
    std::vector<float> x, y, z;

    glm::vec3 At(size_t i) const { return {x[i], y[i], z[i]}; }
    void Set(size_t i, glm::vec3 value) {
      x[i] = value.x;
      y[i] = value.y;
      z[i] = value.z;
    }
    void Resize(size_t count) {
      x.resize(count);
      y.resize(count);
      z.resize(count);
    }
    void PushBack(glm::vec3 value) {
      x.push_back(value.x);
      y.push_back(value.y);
      z.push_back(value.z);
    }
    size_t Size() const { return x.size(); }
  };
  /// A particle that may meet a box or a ball this step, with where it started (world space).
  struct NearParticle {
    uint32_t index;
    glm::vec3 from;
  };
  struct FrameMotion;

  /// Moves the particles on by `seconds` and emits: the particle world calls it every frame.
  void Simulate(float seconds, const ParticleWorld& world);
  void Advance(float seconds, const glm::mat4& toWorld);
  void EmitOne(const glm::mat4& toWorld, float cycle);
  /// Drops the last frame's contacts.
  void ForgetContacts(const ParticleWorld& world);
  FrameMotion PlanMotion(float seconds, const glm::mat4& toWorld) const;

  // One step, in passes over the arrays; compiled for each simulation space and for whether any
  // over-lifetime module is on, so that the plain case tests no flags.
  template <bool kLocal, bool kModules>
  void Move(const FrameMotion& motion, const CollisionGrid& grid);
  /// Takes the step off every lifetime, and removes the particles whose life ran out.
  void Age(float seconds);
  // The passes below that take `first` and `end` work on the particles from first to end: Move
  // takes the particles through them a block of kBlock at a time.
  static constexpr size_t kBlock = 256;
  /// Gravity into the velocities, and each particle's motion and contact radius for the step.
  void Integrate(const FrameMotion& motion, size_t first, size_t end);
  /// As Integrate, with the over-lifetime modules.
  void IntegrateWithModules(const FrameMotion& motion, size_t first, size_t end);
  /// Adds the particles that the clearance map cannot vouch are far from every box and ball to
  /// the list of those near shapes.
  template <bool kLocal>
  void FindNearShapes(const FrameMotion& motion, const CollisionGrid::Probe& probe, size_t first,
                      size_t end);
  /// Moves the particles by their motion for the step.
  void Displace(float seconds, size_t first, size_t end);
  /// The particles listed near shapes against the boxes and balls.
  template <bool kLocal>
  void MeetShapes(const FrameMotion& motion, const CollisionGrid::Probe& probe);
  /// The particles against the ground under where they now are.
  template <bool kLocal>
  void MeetGround(const FrameMotion& motion, const CollisionGrid::Probe& probe, size_t first,
                  size_t end);
  /// MeetGround's plain case: world space, one ground, and no contact that kills.
  void RestOnGround(const FrameMotion& motion, const CollisionGrid::Probe& probe, size_t first,
                    size_t end);
  /// Removes the particles that their contacts killed.
  void KillByContacts(const FrameMotion& motion);
  /// The over-lifetime modules' change to a particle's velocity; returns its motion.
  glm::vec3 ApplyModules(const FrameMotion& motion, size_t i, float life, glm::vec3& v) const;
  float CurrentRadius(const FrameMotion& motion, size_t i, float life) const;
  /// Puts a particle back on the surface it touched and bends its velocity there; `to` and the
  /// hit are in world space, `v` in the simulation space.
  template <bool kLocal>
  void Touch(const FrameMotion& motion, const CollisionGrid::Hit& hit, glm::vec3 arriving,
             glm::vec3& to, glm::vec3& v);
  /// Files this frame's contacts by the object hit, in order of first contact.
  void LinkContacts(const ParticleWorld& world);
  void Kill(size_t index);
  /// Regroups the particles by where they are, so that neighbours in the arrays are neighbours in
  /// the grid and the height field, which the caches reward.
  void SortByPlace();
  const Touched* FindTouched(const SceneObject& other) const;
  void Resize(size_t count);

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  SizeOverLifetimeModule sizeOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  VelocityOverLifetimeModule velocityOverLifetime;
  LimitVelocityOverLifetimeModule limitVelocity;
  CollisionModule collision;

  bool playing = false;
  bool paused = false;
  bool cycleEnded = false;
  float time = 0;
  float emitDebt = 0;           ///< Fraction of a particle owed by the rate.
  std::vector<int> burstsDone;  ///< Cycles fired, per burst, in this loop.

  // The particles, one array a field.
  Coordinates positions;
  Coordinates velocities;
  std::vector<float> startLifetimes;
  std::vector<float> remainingLifetimes;
  std::vector<float> startSizes;
  std::vector<glm::vec4> startColors;
  std::vector<uint32_t> seeds;
  int framesSinceSort = 0;
  std::vector<uint32_t> sortKeys, sortOrder, sortCounts;  ///< Kept for reuse.
  std::vector<std::byte> sortScratch;                     ///< Kept for reuse.

  // What one step's passes hand on to each other, kept from frame to frame for its room.
  Coordinates arriving;            ///< Each particle's motion, before a contact bent it.
  std::vector<float> radii;        ///< Each particle's radius for contacts.
  std::vector<uint8_t> contacts;   ///< Each particle's contacts, where one may kill.
  std::vector<NearParticle> near;  ///< The first nearCount are this block's.
  size_t nearCount = 0;

  // This frame's contacts: the first eventCount of events, linked by object, and
  // groundEventCount contacts with the first ground. Both keep their room from frame to frame.
  std::vector<RawEvent> events;
  size_t eventCount = 0;
  // The contacts with the first ground, which nearly every rolling particle makes every step: all
  // have one object, so they are kept by the particle's index in the step, not listed, and
  // written for every particle, several at a time. Where the particle touched, the ground's
  // normal there and whether it did; its motion on arrival is in `arriving`.
  Coordinates groundPoints, groundNormals;
  std::vector<uint32_t> onGround;  ///< As wide as the floats, so that the pass packs no bytes.
  size_t groundEventCount = 0;
  int groundTarget = -1;            ///< The first ground's, as the world numbers them.
  glm::quat eventTurn{1, 0, 0, 0};  ///< From the simulation space to the world, for arriving.
  std::vector<Touched> touched;     ///< Objects hit this frame, in order of first contact.
  std::vector<int> touchOfTarget;   ///< Per target of the world, its entry in touched, or -1.
  int delivering = -1;  ///< The entry of touched being told now, which the readers try first.
};

}  // namespace cf
