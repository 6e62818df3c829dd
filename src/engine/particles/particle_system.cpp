#include "engine/particles/particle_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

namespace cf {

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kRadiansPerDegree = 0.0174532925f;
// How far off a surface a particle is put after touching it, so that it starts outside.
constexpr float kSkin = 1e-3f;
// Regrouping by place: every so many frames, in tiles of so many metres, for enough particles.
constexpr int kFramesBetweenSorts = 30;
constexpr float kTileSize = 8;
constexpr uint32_t kTiles = 64;
constexpr size_t kFewestToSort = 512;

// A particle's own random number in [0, 1) for one use (`salt`), from its seed.
float SeededUnit(uint32_t seed, uint32_t salt) {
  uint32_t x = seed ^ (salt * 0x9E3779B9u);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

enum Salt : uint32_t {
  kSizeSalt = 1,
  kColorSalt,
  kVelocityXSalt,
  kVelocityYSalt,
  kVelocityZSalt,
  kSpeedSalt,
  kLimitSalt
};

/// A value drawn at a particle's birth: the generator is asked only when the value is random.
float Draw(const ParticleValue& value, float cycle, Random& random) {
  if (value.mode == ParticleValue::Mode::RandomBetweenTwoConstants)
    return value.Evaluate(cycle, random.Value());
  return value.Evaluate(cycle, 0);
}

glm::vec4 Draw(const ParticleColor& value, float cycle, Random& random) {
  if (value.mode == ParticleColor::Mode::RandomBetweenTwoColors)
    return value.Evaluate(cycle, random.Value());
  return value.Evaluate(cycle, 0);
}

glm::vec3 RandomUnitVector(Random& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float angle = random.Range(0.0f, kTwoPi);
  const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  return {ring * std::cos(angle), ring * std::sin(angle), z};
}

}  // namespace

void Particle::Describe(TypeBuilder<Particle>& type) {
  type.Named("Engine.Particle")
      .Field("position", &Particle::position)
      .Field("velocity", &Particle::velocity)
      .Field("startLifetime", &Particle::startLifetime)
      .Field("remainingLifetime", &Particle::remainingLifetime)
      .Field("startSize", &Particle::startSize)
      .Field("startColor", &Particle::startColor)
      .Field("randomSeed", &Particle::randomSeed);
}

void ParticleCollisionEvent::Describe(TypeBuilder<ParticleCollisionEvent>& type) {
  type.Named("Engine.ParticleCollisionEvent")
      .Field("intersection", &ParticleCollisionEvent::intersection)
      .Field("normal", &ParticleCollisionEvent::normal)
      .Field("velocity", &ParticleCollisionEvent::velocity)
      .Field("collider", &ParticleCollisionEvent::collider);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
  type.Named("Engine.ParticleSystem")
      .Base<Component>()
      .Field("main", &ParticleSystem::main)
      .Field("emission", &ParticleSystem::emission)
      .Field("shape", &ParticleSystem::shape)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime)
      .Field("limitVelocityOverLifetime", &ParticleSystem::limitVelocity)
      .Field("collision", &ParticleSystem::collision)
      .Method("Play", &ParticleSystem::Play)
      .Method("Pause", &ParticleSystem::Pause)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("Emit", &ParticleSystem::Emit);
}

// Control
// ------------------------------------------------------------------------------------------

void ParticleSystem::OnEnable() {
  ParticleWorld::Of(Engine::Current()).Add(*this);
  if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop(true);
  ParticleWorld::Of(Engine::Current()).Remove(*this);
}

void ParticleSystem::Play() {
  if (paused) {
    paused = false;
    if (playing) return;
  }
  if (playing) return;
  playing = true;
  cycleEnded = false;
  time = 0;
  emitDebt = 0;
  burstsDone.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
  playing = false;
  paused = false;
  if (clear) Clear();
}

void ParticleSystem::Pause() { paused = true; }

void ParticleSystem::Clear() { Resize(0); }

void ParticleSystem::Emit(int count) {
  const glm::mat4& toWorld = GetTransform().LocalToWorld();
  const float cycle = time / std::max(main.duration, 1e-3f);
  for (int i = 0; i < count; ++i) EmitOne(toWorld, cycle);
}

// Particles
// ------------------------------------------------------------------------------------------

void ParticleSystem::Resize(size_t count) {
  positions.Resize(count);
  velocities.Resize(count);
  startLifetimes.resize(count);
  remainingLifetimes.resize(count);
  startSizes.resize(count);
  startColors.resize(count);
  seeds.resize(count);
}

void ParticleSystem::Kill(size_t index) {
  const size_t last = positions.Size() - 1;
  if (index != last) {
    positions.Set(index, positions.At(last));
    velocities.Set(index, velocities.At(last));
    startLifetimes[index] = startLifetimes[last];
    remainingLifetimes[index] = remainingLifetimes[last];
    startSizes[index] = startSizes[last];
    startColors[index] = startColors[last];
    seeds[index] = seeds[last];
  }
  Resize(last);
}

int ParticleSystem::GetParticles(std::span<Particle> particles) const {
  const size_t count = std::min(particles.size(), positions.Size());
  for (size_t i = 0; i < count; ++i)
    particles[i] = {positions.At(i), velocities.At(i), startLifetimes[i], remainingLifetimes[i],
                    startSizes[i],   startColors[i],   seeds[i]};
  return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
  const size_t count =
      std::min(particles.size(), static_cast<size_t>(std::max(main.maxParticles, 0)));
  Resize(count);
  for (size_t i = 0; i < count; ++i) {
    const Particle& particle = particles[i];
    positions.Set(i, particle.position);
    velocities.Set(i, particle.velocity);
    startLifetimes[i] = particle.startLifetime;
    remainingLifetimes[i] = particle.remainingLifetime;
    startSizes[i] = particle.startSize;
    startColors[i] = particle.startColor;
    seeds[i] = particle.randomSeed;
  }
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
  if (!sizeOverLifetime.enabled) return particle.startSize;
  const float age = 1 - particle.remainingLifetime / std::max(particle.startLifetime, 1e-6f);
  return particle.startSize *
         sizeOverLifetime.size.Evaluate(age, SeededUnit(particle.randomSeed, kSizeSalt));
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& particle) const {
  if (!colorOverLifetime.enabled) return particle.startColor;
  const float age = 1 - particle.remainingLifetime / std::max(particle.startLifetime, 1e-6f);
  return particle.startColor *
         colorOverLifetime.color.Evaluate(age, SeededUnit(particle.randomSeed, kColorSalt));
}

// Emission
// -------------------------------------------------------------------------------------------

void ParticleSystem::EmitOne(const glm::mat4& toWorld, float cycle) {
  if (positions.Size() >= static_cast<size_t>(std::max(main.maxParticles, 0))) return;
  Random& random = Engine::Current().Rand();
  glm::vec3 position(0), direction(0, 0, 1);
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ParticleShapeType::Sphere:
      case ParticleShapeType::Hemisphere: {
        direction = RandomUnitVector(random);
        if (shape.shapeType == ParticleShapeType::Hemisphere) direction.z = std::abs(direction.z);
        position = direction * (shape.radius * std::cbrt(random.Value()));
        break;
      }
      case ParticleShapeType::Cone: {
        // Points of the base disc; the farther out, the more the direction leans outward.
        const float reach = std::sqrt(random.Value());
        const float around = random.Range(0.0f, kTwoPi);
        const float lean = shape.angle * kRadiansPerDegree * reach;
        position = glm::vec3(std::cos(around), std::sin(around), 0) * (shape.radius * reach);
        direction = glm::vec3(std::sin(lean) * std::cos(around), std::sin(lean) * std::sin(around),
                              std::cos(lean));
        break;
      }
      case ParticleShapeType::Box: {
        const float x = random.Value(), y = random.Value(), z = random.Value();
        position = glm::vec3(x, y, z) - 0.5f;
        break;
      }
      case ParticleShapeType::Circle: {
        const float reach = std::sqrt(random.Value());
        const float around = random.Range(0.0f, kTwoPi);
        direction = glm::vec3(std::cos(around), std::sin(around), 0);
        position = direction * (shape.radius * reach);
        break;
      }
    }
    const glm::quat turn = QuaternionFromEuler(shape.rotation);
    position = shape.position + turn * (position * shape.scale);
    direction = turn * direction;
  }
  glm::vec3 velocity = direction * Draw(main.startSpeed, cycle, random);
  if (main.simulationSpace == SimulationSpace::World) {
    position = glm::vec3(toWorld * glm::vec4(position, 1));
    velocity = GetTransform().Rotation() * velocity;
  }
  const float lifetime = std::max(Draw(main.startLifetime, cycle, random), 1e-4f);
  const float size = Draw(main.startSize, cycle, random);
  const glm::vec4 color = Draw(main.startColor, cycle, random);
  const auto seed = static_cast<uint32_t>(random.Range(0, 0x7FFFFFFF));
  positions.PushBack(position);
  velocities.PushBack(velocity);
  startLifetimes.push_back(lifetime);
  remainingLifetimes.push_back(lifetime);
  startSizes.push_back(size);
  startColors.push_back(color);
  seeds.push_back(seed);
}

void ParticleSystem::Advance(float seconds, const glm::mat4& toWorld) {
  const float duration = std::max(main.duration, 1e-3f);
  Random& random = Engine::Current().Rand();
  if (burstsDone.size() != emission.bursts.size()) burstsDone.resize(emission.bursts.size(), 0);
  float left = seconds;
  while (left > 0 && !cycleEnded) {
    const float step = std::min(left, duration - time);
    const float cycle = time / duration;
    if (emission.enabled) {
      emitDebt += std::max(Draw(emission.rateOverTime, cycle, random), 0.0f) * step;
      const int due = static_cast<int>(emitDebt);
      emitDebt -= static_cast<float>(due);
      for (int i = 0; i < due; ++i) EmitOne(toWorld, cycle);
      for (size_t b = 0; b < emission.bursts.size(); ++b) {
        const ParticleBurst& burst = emission.bursts[b];
        const bool endless = burst.cycles <= 0 && burst.interval > 0;
        const int cycles = endless ? std::numeric_limits<int>::max() : std::max(burst.cycles, 1);
        while (burstsDone[b] < cycles) {
          const float at = burst.time + static_cast<float>(burstsDone[b]) * burst.interval;
          if (at >= time + step || at >= duration) break;
          ++burstsDone[b];
          const int count = static_cast<int>(std::lround(Draw(burst.count, cycle, random)));
          for (int i = 0; i < count; ++i) EmitOne(toWorld, cycle);
        }
      }
    }
    time += step;
    left -= step;
    if (time >= duration) {
      if (main.looping) {
        time = 0;
        std::fill(burstsDone.begin(), burstsDone.end(), 0);
      } else {
        time = duration;
        cycleEnded = true;
      }
    }
  }
}

void ParticleSystem::SortByPlace() {
  framesSinceSort = 0;
  const size_t count = positions.Size();
  if (count < kFewestToSort) return;
  // A counting sort by tile of the ground, tiles numbered in rows that wrap every kTiles.
  sortKeys.resize(count);
  sortOrder.resize(count);
  sortCounts.assign(kTiles * kTiles + 1, 0);
  for (size_t i = 0; i < count; ++i) {
    const auto x = static_cast<uint32_t>(static_cast<int>(std::floor(positions.x[i] / kTileSize)));
    const auto z = static_cast<uint32_t>(static_cast<int>(std::floor(positions.z[i] / kTileSize)));
    sortKeys[i] = (z % kTiles) * kTiles + (x % kTiles);
    ++sortCounts[sortKeys[i] + 1];
  }
  for (size_t k = 1; k < sortCounts.size(); ++k) sortCounts[k] += sortCounts[k - 1];
  for (size_t i = 0; i < count; ++i)
    sortOrder[sortCounts[sortKeys[i]]++] = static_cast<uint32_t>(i);
  // Through one kept buffer, so that regrouping allocates nothing once it has room.
  const auto gather = [&](auto& field) {
    using Value = typename std::decay_t<decltype(field)>::value_type;
    static_assert(std::is_trivially_copyable_v<Value> &&
                  alignof(Value) <= alignof(std::max_align_t));
    sortScratch.resize(count * sizeof(Value));
    auto* sorted = reinterpret_cast<Value*>(sortScratch.data());
    for (size_t i = 0; i < count; ++i) sorted[i] = field[sortOrder[i]];
    std::copy(sorted, sorted + count, field.begin());
  };
  for (auto* field : {&positions, &velocities}) {
    gather(field->x);
    gather(field->y);
    gather(field->z);
  }
  gather(startLifetimes);
  gather(remainingLifetimes);
  gather(startSizes);
  gather(startColors);
  gather(seeds);
}

// Motion and contacts
// --------------------------------------------------------------------------------

/// What one frame's motion needs, worked out once before the particles are visited.
struct ParticleSystem::FrameMotion {
  float seconds = 0;
  glm::vec3 gravityStep{0};
  // Between the simulation space and the world, for local particles.
  glm::mat4 toWorld{1}, fromWorld{1};
  glm::quat rotation{1, 0, 0, 0}, unrotation{1, 0, 0, 0};
  // The over-lifetime modules.
  bool limit = false, animate = false, animateConstant = true, animateTurn = false;
  bool speedModify = false, sized = false, needAge = false;
  glm::quat animateRotation{1, 0, 0, 0};
  glm::vec3 animatedConstant{0};
  // Contacts.
  bool collide = false, record = false, mayDieOnContact = false;
  uint32_t mask = 0;
  float radiusFactor = 0, keepTangent = 1, bounce = 0, lifetimeLoss = 0, minKillSpeedSquared = 0;
};

void ParticleSystem::Simulate(float seconds, const ParticleWorld& world) {
  ForgetContacts(world);
  if (paused || !(seconds > 0)) return;
  const glm::mat4& toWorld = GetTransform().LocalToWorld();
  if (collision.enabled && ++framesSinceSort >= kFramesBetweenSorts) SortByPlace();
  if (positions.Size() > 0) {
    const FrameMotion motion = PlanMotion(seconds, toWorld);
    const bool modules = motion.limit || motion.animate || motion.sized;
    if (main.simulationSpace == SimulationSpace::Local)
      modules ? Move<true, true>(motion, world.Grid()) : Move<true, false>(motion, world.Grid());
    else
      modules ? Move<false, true>(motion, world.Grid()) : Move<false, false>(motion, world.Grid());
    LinkContacts(world);
  }
  if (playing) Advance(seconds, toWorld);
  if (playing && cycleEnded && positions.Size() == 0) playing = false;
}

void ParticleSystem::ForgetContacts(const ParticleWorld& world) {
  for (const Touched& entry : touched)
    if (static_cast<size_t>(entry.target) < touchOfTarget.size())
      touchOfTarget[static_cast<size_t>(entry.target)] = -1;
  touched.clear();
  eventCount = 0;
  groundEventCount = 0;
  if (touchOfTarget.size() != static_cast<size_t>(world.TargetCount()))
    touchOfTarget.assign(static_cast<size_t>(world.TargetCount()), -1);
}

ParticleSystem::FrameMotion ParticleSystem::PlanMotion(float seconds,
                                                       const glm::mat4& toWorld) const {
  FrameMotion m;
  const bool local = main.simulationSpace == SimulationSpace::Local;
  m.seconds = seconds;
  m.toWorld = toWorld;
  m.rotation = GetTransform().Rotation();
  m.unrotation = glm::inverse(m.rotation);
  if (local) m.fromWorld = glm::inverse(toWorld);
  glm::vec3 gravity = PhysicsWorld::Of(Engine::Current()).Gravity() * main.gravityModifier;
  if (local) gravity = m.unrotation * gravity;
  m.gravityStep = gravity * seconds;

  const VelocityOverLifetimeModule& animated = velocityOverLifetime;
  m.animate = animated.enabled;
  m.animateConstant = animated.x.IsConstant() && animated.y.IsConstant() && animated.z.IsConstant();
  // The added velocity goes into the simulation space.
  m.animateTurn = m.animate && (animated.space == SimulationSpace::Local) != local;
  m.animateRotation = local ? m.unrotation : m.rotation;
  m.animatedConstant = glm::vec3(animated.x.constant, animated.y.constant, animated.z.constant);
  if (m.animateTurn) m.animatedConstant = m.animateRotation * m.animatedConstant;
  m.speedModify =
      m.animate && !(animated.speedModifier.IsConstant() && animated.speedModifier.constant == 1);
  m.limit = limitVelocity.enabled;
  m.sized = sizeOverLifetime.enabled;
  m.needAge = (m.animate && (!m.animateConstant || m.speedModify)) || m.limit || m.sized;

  m.collide = collision.enabled;
  m.record = collision.sendCollisionMessages;
  m.mask = collision.collidesWith;
  m.radiusFactor = 0.5f * collision.radiusScale;
  m.keepTangent = 1 - std::clamp(collision.dampen, 0.0f, 1.0f);
  m.bounce = collision.bounce;
  m.lifetimeLoss = collision.lifetimeLoss;
  m.minKillSpeedSquared = collision.minKillSpeed * collision.minKillSpeed;
  m.mayDieOnContact = collision.lifetimeLoss != 0 || collision.minKillSpeed != 0;
  return m;
}

[[gnu::always_inline]] inline glm::vec3 ParticleSystem::ApplyModules(const FrameMotion& m, size_t i,
                                                                     float life,
                                                                     glm::vec3& v) const {
  const float age = m.needAge ? 1 - life / startLifetimes[i] : 0;
  const uint32_t seed = seeds[i];
  if (m.limit) {
    const float most = limitVelocity.limit.Evaluate(age, SeededUnit(seed, kLimitSalt));
    const float speedSquared = glm::dot(v, v);
    if (speedSquared > most * most) {
      const float speed = std::sqrt(speedSquared);
      v *= (speed - (speed - most) * limitVelocity.dampen) / speed;
    }
  }
  glm::vec3 motion = v;
  if (m.animate) {
    const VelocityOverLifetimeModule& animated = velocityOverLifetime;
    if (m.animateConstant) {
      motion += m.animatedConstant;
    } else {
      glm::vec3 added(animated.x.Evaluate(age, SeededUnit(seed, kVelocityXSalt)),
                      animated.y.Evaluate(age, SeededUnit(seed, kVelocityYSalt)),
                      animated.z.Evaluate(age, SeededUnit(seed, kVelocityZSalt)));
      motion += m.animateTurn ? m.animateRotation * added : added;
    }
    if (m.speedModify) motion *= animated.speedModifier.Evaluate(age, SeededUnit(seed, kSpeedSalt));
  }
  return motion;
}

[[gnu::always_inline]] inline float ParticleSystem::CurrentRadius(const FrameMotion& m, size_t i,
                                                                  float life) const {
  float size = startSizes[i];
  if (m.sized) {
    const float age = 1 - life / startLifetimes[i];
    size *= sizeOverLifetime.size.Evaluate(age, SeededUnit(seeds[i], kSizeSalt));
  }
  return std::abs(size) * m.radiusFactor;
}

template <bool kLocal>
[[gnu::always_inline]] inline void ParticleSystem::Touch(const FrameMotion& m,
                                                         const CollisionGrid::Hit& hit,
                                                         glm::vec3 arrivingInWorld, glm::vec3& to,
                                                         glm::vec3& v) {
  to = hit.point + hit.normal * kSkin;
  const glm::vec3 normal = kLocal ? m.unrotation * hit.normal : hit.normal;
  const float into = glm::dot(v, normal);
  if (into < 0) v -= normal * (into * (1 + m.bounce));
  v *= m.keepTangent;
  // Kept in the order met; LinkContacts files them by object.
  if (m.record && hit.target >= 0)
    events[eventCount++] = {hit.point, hit.normal, arrivingInWorld, hit.shape, hit.target, -1};
}

template <bool kLocal, bool kModules>
void ParticleSystem::Move(const FrameMotion& motion, const CollisionGrid& grid) {
  const FrameMotion& m = motion;
  Age(m.seconds);
  const size_t count = positions.Size();
  if (count == 0) return;
  arriving.Resize(count);
  radii.resize(count);
  const CollisionGrid::Probe probe = grid.MakeProbe();
  if (m.collide) {
    // Room for a block's particles in the list of those near shapes, and for one contact with a
    // shape and one with a ground past the first for each particle.
    if (near.size() < kBlock) near.resize(kBlock);
    if (events.size() < 2 * count) events.resize(2 * count);
    // The contacts with the first ground, by particle: the passes that write only the ones that
    // touch find the others clear. (Resized, not assigned: a system that emits grows by a few
    // particles a frame, and assign would make room for just those every frame.)
    groundPoints.Resize(count);
    groundNormals.Resize(count);
    onGround.resize(count);
    std::fill(onGround.begin(), onGround.end(), 0);
    if (m.mayDieOnContact) contacts.assign(count, 0);
    eventTurn = kLocal ? m.rotation : glm::quat(1, 0, 0, 0);
    groundTarget = probe.groundTarget;
  }
  // A block of particles at a time through every pass, so that what one pass leaves the next
  // finds in the cache, rather than each pass streaming all the particles in again. The blocks
  // go in order, and each pass keeps the particles' order in it: the contacts come out as one
  // pass over all of them would file them.
  for (size_t first = 0; first < count; first += kBlock) {
    const size_t end = std::min(count, first + kBlock);
    if constexpr (kModules)
      IntegrateWithModules(m, first, end);
    else
      Integrate(m, first, end);
    if (!m.collide) {
      Displace(m.seconds, first, end);
      continue;
    }
    // The block's own list, met before the next block's is made: it stays in the first cache.
    nearCount = 0;
    FindNearShapes<kLocal>(m, probe, first, end);
    Displace(m.seconds, first, end);
    MeetShapes<kLocal>(m, probe);
    MeetGround<kLocal>(m, probe, first, end);
  }
  if (m.collide && m.mayDieOnContact) KillByContacts(m);
}

void ParticleSystem::Age(float seconds) {
  float* const remaining = remainingLifetimes.data();
  const size_t count = remainingLifetimes.size();
  // Counted, not tested one by one, so that the loop runs several particles at a time.
  size_t ended = 0;
  for (size_t i = 0; i < count; ++i) {
    remaining[i] -= seconds;
    ended += remaining[i] <= 0 ? 1 : 0;
  }
  if (ended == 0) return;
  for (size_t i = 0; i < remainingLifetimes.size();)
    if (remainingLifetimes[i] <= 0)
      Kill(i);
    else
      ++i;
}

void ParticleSystem::Integrate(const FrameMotion& m, size_t first, size_t end) {
  const auto accelerate = [first, end](std::vector<float>& velocity, std::vector<float>& motion,
                                       float change) {
    float* const v = velocity.data();
    float* const moved = motion.data();
    for (size_t i = first; i < end; ++i) {
      v[i] += change;
      moved[i] = v[i];
    }
  };
  accelerate(velocities.x, arriving.x, m.gravityStep.x);
  accelerate(velocities.y, arriving.y, m.gravityStep.y);
  accelerate(velocities.z, arriving.z, m.gravityStep.z);
  const float* const size = startSizes.data();
  float* const radius = radii.data();
  const float factor = m.radiusFactor;
  for (size_t i = first; i < end; ++i) radius[i] = std::abs(size[i]) * factor;
}

void ParticleSystem::IntegrateWithModules(const FrameMotion& m, size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) {
    const float life = remainingLifetimes[i];
    glm::vec3 v = velocities.At(i) + m.gravityStep;
    arriving.Set(i, ApplyModules(m, i, life, v));
    velocities.Set(i, v);
    radii[i] = CurrentRadius(m, i, life);
  }
}

template <bool kLocal>
void ParticleSystem::FindNearShapes(const FrameMotion& motion, const CollisionGrid::Probe& look,
                                    size_t first, size_t end) {
  // Copies and raw pointers of their own, which the stores into the list cannot be taken to
  // change.
  const FrameMotion m = motion;
  const CollisionGrid::Probe probe = look;
  if (probe.grid->Shapes().empty()) return;
  const float* const px = positions.x.data() + first;
  const float* const py = positions.y.data() + first;
  const float* const pz = positions.z.data() + first;
  const float* const ax = arriving.x.data() + first;
  const float* const ay = arriving.y.data() + first;
  const float* const az = arriving.z.data() + first;
  const float* const radius = radii.data() + first;
  const size_t count = end - first;
  // First the arithmetic, several particles at a time: where each starts in the world, whether
  // it moves little enough for the map to answer, and where its square's bit lies.
  // (Move hands over at most kBlock particles.)
  float fromX[kBlock], fromY[kBlock], fromZ[kBlock];
  uint32_t word[kBlock], bit[kBlock];
  uint8_t mapped[kBlock];
  const ClearanceMap::Lookup& clear = probe.clear;
  for (size_t k = 0; k < count; ++k) {
    glm::vec3 from(px[k], py[k], pz[k]);
    glm::vec3 d = glm::vec3(ax[k], ay[k], az[k]) * m.seconds;
    if constexpr (kLocal) {
      const glm::vec3 to = glm::vec3(m.toWorld * glm::vec4(from + d, 1));
      from = glm::vec3(m.toWorld * glm::vec4(from, 1));
      d = to - from;
    }
    fromX[k] = from.x;
    fromY[k] = from.y;
    fromZ[k] = from.z;
    // As CollisionGrid::Probe::FarFromShapes: a box widened by the radius on its own axes
    // reaches up to √3 radii past its footprint.
    const bool slow = std::abs(d.x) + std::abs(d.z) + radius[k] * 1.7321f <= clear.clearance;
    const bool on = clear.Locate(from.x, from.z, word[k], bit[k]);
    // 0: near, whatever the map says; 1: far; 2: as the map's bit says.
    mapped[k] = static_cast<uint8_t>(slow ? (on ? 2 : 1) : 0);
  }
  // Then the bits and the list. Each particle is written always and kept only when near: most
  // particles are far, but which ones is too mixed for a branch to guess.
  NearParticle* const out = near.data();
  size_t listed = nearCount;
  for (size_t k = 0; k < count; ++k) {
    out[listed] = {static_cast<uint32_t>(first + k), {fromX[k], fromY[k], fromZ[k]}};
    const bool far = (mapped[k] == 1) | ((mapped[k] == 2) & clear.ClearAt(word[k], bit[k]));
    listed += far ? 0 : 1;
  }
  nearCount = listed;
}

void ParticleSystem::Displace(float seconds, size_t first, size_t end) {
  const auto displace = [first, end, seconds](std::vector<float>& position,
                                              const std::vector<float>& motion) {
    float* const p = position.data();
    const float* const moved = motion.data();
    for (size_t i = first; i < end; ++i) p[i] += moved[i] * seconds;
  };
  displace(positions.x, arriving.x);
  displace(positions.y, arriving.y);
  displace(positions.z, arriving.z);
}

template <bool kLocal>
void ParticleSystem::MeetShapes(const FrameMotion& motion, const CollisionGrid::Probe& probe) {
  const FrameMotion m = motion;
  const CollisionGrid& grid = *probe.grid;
  // So many entries ahead, each one's shape numbers are fetched while others are tested.
  constexpr size_t kLookAhead = 8;
  for (size_t k = 0; k < nearCount; ++k) {
    if (k + kLookAhead < nearCount) {
      const glm::vec3 ahead = near[k + kLookAhead].from;
      probe.clear.Prefetch(ahead.x, ahead.z);
    }
    const NearParticle& entry = near[k];
    const size_t i = entry.index;
    glm::vec3 to = positions.At(i);
    if constexpr (kLocal) to = glm::vec3(m.toWorld * glm::vec4(to, 1));
    CollisionGrid::Hit hit;
    // The few shapes the clearance map names, or else the cells walked.
    const float r = radii[i];
    const ClearanceMap::Nearby shapes = probe.NearShapes(entry.from, to - entry.from, r);
    const bool met = shapes.count >= 0 ? grid.SweepNearby(entry.from, to, r, m.mask, shapes, hit)
                                       : grid.SweepShapes(entry.from, to, r, m.mask, hit);
    if (!met) continue;
    glm::vec3 v = velocities.At(i);
    Touch<kLocal>(m, hit, kLocal ? m.rotation * arriving.At(i) : arriving.At(i), to, v);
    if constexpr (kLocal) to = glm::vec3(m.fromWorld * glm::vec4(to, 1));
    positions.Set(i, to);
    velocities.Set(i, v);
    if (m.mayDieOnContact) ++contacts[i];
  }
}

template <bool kLocal>
void ParticleSystem::MeetGround(const FrameMotion& motion, const CollisionGrid::Probe& look,
                                size_t first, size_t end) {
  const FrameMotion m = motion;
  const CollisionGrid::Probe probe = look;
  const bool firstGround = (probe.groundLayerBit & m.mask) != 0;
  if (!firstGround && !probe.moreGrounds) return;
  if (!kLocal && firstGround && !probe.moreGrounds && !m.mayDieOnContact) {
    RestOnGround(m, probe, first, end);
    return;
  }
  const bool record = m.record && probe.groundTarget >= 0;
  const float bend = 1 + m.bounce;
  // Raw pointers: the stores below would otherwise make every access reload the arrays' bounds.
  float* const px = positions.x.data();
  float* const py = positions.y.data();
  float* const pz = positions.z.data();
  float* const vx = velocities.x.data();
  float* const vy = velocities.y.data();
  float* const vz = velocities.z.data();
  const float* const radius = radii.data();
  for (size_t i = first; i < end; ++i) {
    glm::vec3 p(px[i], py[i], pz[i]);
    if constexpr (kLocal) p = glm::vec3(m.toWorld * glm::vec4(p, 1));
    const float r = radius[i];
    float height;
    glm::vec3 normal;
    if (firstGround && probe.ground.Sample(p.x, p.z, height, normal) && p.y - r < height) {
      const glm::vec3 point(p.x, height + r, p.z);
      p = point + normal * kSkin;
      const glm::vec3 n = kLocal ? m.unrotation * normal : normal;
      glm::vec3 v(vx[i], vy[i], vz[i]);
      const float into = glm::dot(v, n);
      if (into < 0) v -= n * (into * bend);
      v *= m.keepTangent;
      vx[i] = v.x;
      vy[i] = v.y;
      vz[i] = v.z;
      if (record) {
        groundPoints.Set(i, point);
        groundNormals.Set(i, normal);
        onGround[i] = 1;
        ++groundEventCount;
      }
    } else if (CollisionGrid::Hit hit;
               probe.moreGrounds && probe.grid->HitGroundFrom(1, p, r, m.mask, hit)) {
      glm::vec3 v = velocities.At(i);
      Touch<kLocal>(m, hit, kLocal ? m.rotation * arriving.At(i) : arriving.At(i), p, v);
      velocities.Set(i, v);
    } else {
      continue;
    }
    if constexpr (kLocal) p = glm::vec3(m.fromWorld * glm::vec4(p, 1));
    px[i] = p.x;
    py[i] = p.y;
    pz[i] = p.z;
    if (m.mayDieOnContact) ++contacts[i];
  }
}

namespace {

/// RestOnGround's particles, a block at a time: the block's scratch stays in the first cache.
struct GroundBlock {
  static constexpr size_t kSize = 256;
  // The four ground samples around each particle, and where it lies between them.
  float h00[kSize], h10[kSize], h01[kSize], h11[kSize], fu[kSize], fv[kSize];
  // Whether each particle is on the field, and the index of its cell's low sample. As wide as
  // the floats, so that the loops pack no bytes.
  uint32_t on[kSize], at[kSize];
};

/// Finds the block's particles on the ground and reads the samples around each: first the
/// arithmetic, several particles at a time, then the reads, which go one at a time. The field
/// has cells (HasCells): a particle off it reads the first cell, and `on` tells it apart.
void ReadGround(const HeightField::Lookup& ground, const float* px, const float* pz, size_t count,
                GroundBlock& block) {
  for (size_t k = 0; k < count; ++k)
    block.on[k] = ground.Locate(px[k], pz[k], block.at[k], block.fu[k], block.fv[k]);
  const float* const heights = ground.heights;
  const size_t columns = static_cast<size_t>(ground.columns);
  for (size_t k = 0; k < count; ++k) {
    const float* row = heights + block.at[k];
    block.h00[k] = row[0];
    block.h10[k] = row[1];
    block.h01[k] = row[columns];
    block.h11[k] = row[columns + 1];
  }
}

/// `a` where `pick` holds, else `b`, chosen through the bits: so the compiler takes storing it
/// for the store of a new value, where a plain choice with the old value would become a store
/// left out, which keeps a loop one element at a time.
inline float Choose(bool pick, float a, float b) {
  const uint32_t mask = 0u - static_cast<uint32_t>(pick);
  return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & mask) |
                              (std::bit_cast<uint32_t>(b) & ~mask));
}

/// Puts the block's particles that are below the ground back on it, bouncing and rubbing their
/// velocities, and writes each one's contact (point, normal and whether it touched); returns how
/// many touched. No branch on whether a particle touches: rolling lava touches nearly every
/// step, but the ones flying off a slope or bouncing are too mixed in for a guess; so each
/// particle's new values are worked out and chosen between, several particles at a time. Every
/// value is stored back, chosen or as it was: a store only on touching would keep the loop one
/// particle at a time. (No array here overlaps another, which lets the compiler take several at
/// once.)
size_t SettleOnGround(float* __restrict px, float* __restrict py, float* __restrict pz,
                      float* __restrict vx, float* __restrict vy, float* __restrict vz,
                      const float* __restrict radius, float inverseCell, float bend, float keep,
                      size_t count, GroundBlock& __restrict block, float* __restrict pointX,
                      float* __restrict pointY, float* __restrict pointZ, float* __restrict normalX,
                      float* __restrict normalY, float* __restrict normalZ,
                      uint32_t* __restrict touched) {
  uint32_t touching = 0;
  for (size_t k = 0; k < count; ++k) {
    float height;
    glm::vec3 n;
    const bool onGround =
        HeightField::Lookup::Blend(block.h00[k], block.h10[k], block.h01[k], block.h11[k],
                                   block.fu[k], block.fv[k], inverseCell, height, n);
    const float x = px[k], y = py[k], z = pz[k], r = radius[k];
    const bool touch = (block.on[k] != 0) & onGround & (y - r < height);
    const float lifted = height + r;
    px[k] = Choose(touch, x + n.x * kSkin, x);
    py[k] = Choose(touch, lifted + n.y * kSkin, y);
    pz[k] = Choose(touch, z + n.z * kSkin, z);
    // Only the speed into the ground is turned back: none is taken from a particle leaving it.
    const glm::vec3 v(vx[k], vy[k], vz[k]);
    const glm::vec3 bent = (v - n * (std::min(glm::dot(v, n), 0.0f) * bend)) * keep;
    vx[k] = Choose(touch, bent.x, v.x);
    vy[k] = Choose(touch, bent.y, v.y);
    vz[k] = Choose(touch, bent.z, v.z);
    pointX[k] = x;
    pointY[k] = lifted;
    pointZ[k] = z;
    normalX[k] = n.x;
    normalY[k] = n.y;
    normalZ[k] = n.z;
    touched[k] = touch ? 1 : 0;
    touching += touched[k];
  }
  return touching;
}

}  // namespace

void ParticleSystem::RestOnGround(const FrameMotion& motion, const CollisionGrid::Probe& look,
                                  size_t begin, size_t end) {
  const HeightField::Lookup ground = look.ground;
  if (!ground.HasCells()) return;  // no particle can touch it
  const bool record = motion.record && look.groundTarget >= 0;
  const float bend = 1 + motion.bounce, keep = motion.keepTangent;
  float* const px = positions.x.data();
  float* const py = positions.y.data();
  float* const pz = positions.z.data();
  float* const vx = velocities.x.data();
  float* const vy = velocities.y.data();
  float* const vz = velocities.z.data();
  GroundBlock block;
  size_t touching = 0;
  for (size_t first = begin; first < end; first += GroundBlock::kSize) {
    const size_t n = std::min(GroundBlock::kSize, end - first);
    ReadGround(ground, px + first, pz + first, n, block);
    touching += SettleOnGround(px + first, py + first, pz + first, vx + first, vy + first,
                               vz + first, radii.data() + first, ground.inverseCell, bend, keep, n,
                               block, groundPoints.x.data() + first, groundPoints.y.data() + first,
                               groundPoints.z.data() + first, groundNormals.x.data() + first,
                               groundNormals.y.data() + first, groundNormals.z.data() + first,
                               onGround.data() + first);
  }
  // Written either way, and read only when recorded.
  if (record) groundEventCount += touching;
}

void ParticleSystem::KillByContacts(const FrameMotion& m) {
  for (size_t i = 0; i < positions.Size();) {
    if (contacts[i] == 0) {
      ++i;
      continue;
    }
    const float left = remainingLifetimes[i] -
                       startLifetimes[i] * m.lifetimeLoss * static_cast<float>(contacts[i]);
    remainingLifetimes[i] = left;
    const glm::vec3 v = velocities.At(i);
    if (left <= 0 || glm::dot(v, v) < m.minKillSpeedSquared) {
      // The last particle takes this one's place, and its count with it.
      contacts[i] = contacts[positions.Size() - 1];
      Kill(i);
    } else {
      ++i;
    }
  }
}

void ParticleSystem::LinkContacts(const ParticleWorld& world) {
  const auto entryOf = [&](int target) -> Touched& {
    int& slot = touchOfTarget[static_cast<size_t>(target)];
    if (slot < 0) {
      slot = static_cast<int>(touched.size());
      touched.push_back({target, world.TargetObject(target), -1, -1, 0, false});
    }
    return touched[static_cast<size_t>(slot)];
  };
  for (size_t index = 0; index < eventCount; ++index) {
    RawEvent& event = events[index];
    Touched& entry = entryOf(event.target);
    if (entry.last >= 0)
      events[static_cast<size_t>(entry.last)].next = static_cast<int>(index);
    else
      entry.first = static_cast<int>(index);
    entry.last = static_cast<int>(index);
    ++entry.count;
  }
  if (groundEventCount > 0) entryOf(groundTarget).ground = true;
}

const ParticleSystem::Touched* ParticleSystem::FindTouched(const SceneObject& other) const {
  if (delivering >= 0 && static_cast<size_t>(delivering) < touched.size() &&
      touched[static_cast<size_t>(delivering)].object == other.Id())
    return &touched[static_cast<size_t>(delivering)];
  for (const Touched& entry : touched)
    if (entry.object == other.Id()) return &entry;
  return nullptr;
}

int ParticleSystem::GetCollisionEvents(const SceneObject& other,
                                       std::span<ParticleCollisionEvent> out) const {
  const Touched* entry = FindTouched(other);
  if (!entry) return 0;
  const ParticleWorld& world = ParticleWorld::Of(Engine::Current());
  size_t written = 0;
  for (int at = entry->first; at >= 0 && written < out.size();
       at = events[static_cast<size_t>(at)].next) {
    const RawEvent& event = events[static_cast<size_t>(at)];
    out[written++] = {event.point, event.normal, event.velocity, world.ColliderOf(event.shape)};
  }
  if (!entry->ground) return static_cast<int>(written);
  const Ref<Collider>& ground = world.ColliderOf(-1);
  for (size_t i = 0; i < onGround.size() && written < out.size(); ++i)
    if (onGround[i] != 0)
      out[written++] = {groundPoints.At(i), groundNormals.At(i), eventTurn * arriving.At(i),
                        ground};
  return static_cast<int>(written);
}

int ParticleSystem::CollisionEventCount(const SceneObject& other) const {
  const Touched* entry = FindTouched(other);
  if (!entry) return 0;
  return entry->count + (entry->ground ? static_cast<int>(groundEventCount) : 0);
}

}  // namespace cf
