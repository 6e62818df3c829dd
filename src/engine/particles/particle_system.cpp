#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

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
  positions.resize(count);
  velocities.resize(count);
  startLifetimes.resize(count);
  remainingLifetimes.resize(count);
  startSizes.resize(count);
  startColors.resize(count);
  seeds.resize(count);
}

void ParticleSystem::Kill(size_t index) {
  const size_t last = positions.size() - 1;
  if (index != last) {
    positions[index] = positions[last];
    velocities[index] = velocities[last];
    startLifetimes[index] = startLifetimes[last];
    remainingLifetimes[index] = remainingLifetimes[last];
    startSizes[index] = startSizes[last];
    startColors[index] = startColors[last];
    seeds[index] = seeds[last];
  }
  Resize(last);
}

int ParticleSystem::GetParticles(std::span<Particle> particles) const {
  const size_t count = std::min(particles.size(), positions.size());
  for (size_t i = 0; i < count; ++i)
    particles[i] = {positions[i],  velocities[i],  startLifetimes[i], remainingLifetimes[i],
                    startSizes[i], startColors[i], seeds[i]};
  return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
  const size_t count =
      std::min(particles.size(), static_cast<size_t>(std::max(main.maxParticles, 0)));
  Resize(count);
  for (size_t i = 0; i < count; ++i) {
    const Particle& particle = particles[i];
    positions[i] = particle.position;
    velocities[i] = particle.velocity;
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
  if (positions.size() >= static_cast<size_t>(std::max(main.maxParticles, 0))) return;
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
  positions.push_back(position);
  velocities.push_back(velocity);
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
  const size_t count = positions.size();
  if (count < kFewestToSort) return;
  // A counting sort by tile of the ground, tiles numbered in rows that wrap every kTiles.
  sortKeys.resize(count);
  sortOrder.resize(count);
  sortCounts.assign(kTiles * kTiles + 1, 0);
  for (size_t i = 0; i < count; ++i) {
    const auto x = static_cast<uint32_t>(static_cast<int>(std::floor(positions[i].x / kTileSize)));
    const auto z = static_cast<uint32_t>(static_cast<int>(std::floor(positions[i].z / kTileSize)));
    sortKeys[i] = (z % kTiles) * kTiles + (x % kTiles);
    ++sortCounts[sortKeys[i] + 1];
  }
  for (size_t k = 1; k < sortCounts.size(); ++k) sortCounts[k] += sortCounts[k - 1];
  for (size_t i = 0; i < count; ++i)
    sortOrder[sortCounts[sortKeys[i]]++] = static_cast<uint32_t>(i);
  const auto gather = [&](auto& field) {
    auto sorted = field;
    for (size_t i = 0; i < count; ++i) sorted[i] = field[sortOrder[i]];
    field.swap(sorted);
  };
  gather(positions);
  gather(velocities);
  gather(startLifetimes);
  gather(remainingLifetimes);
  gather(startSizes);
  gather(startColors);
  gather(seeds);
}

// Motion and contacts
// --------------------------------------------------------------------------------

void ParticleSystem::Simulate(float seconds, const ParticleWorld& world) {
  for (const Touched& entry : touched)
    if (static_cast<size_t>(entry.target) < touchOfTarget.size())
      touchOfTarget[static_cast<size_t>(entry.target)] = -1;
  touched.clear();
  events.clear();
  if (touchOfTarget.size() != static_cast<size_t>(world.TargetCount()))
    touchOfTarget.assign(static_cast<size_t>(world.TargetCount()), -1);
  if (paused || !(seconds > 0)) return;
  const glm::mat4& toWorld = GetTransform().LocalToWorld();
  if (collision.enabled && ++framesSinceSort >= kFramesBetweenSorts) SortByPlace();
  if (!positions.empty()) Move(seconds, world, toWorld);
  if (playing) Advance(seconds, toWorld);
  if (playing && cycleEnded && positions.empty()) playing = false;
}

[[gnu::always_inline]] inline void ParticleSystem::RecordHit(const glm::vec3& point,
                                                             const glm::vec3& normal,
                                                             const glm::vec3& arriving,
                                                             int shapeIndex, int target,
                                                             const ParticleWorld& world) {
  if (target < 0) return;
  int& slot = touchOfTarget[static_cast<size_t>(target)];
  if (slot < 0) {
    slot = static_cast<int>(touched.size());
    touched.push_back({target, world.TargetObject(target), -1, -1, 0});
  }
  const int index = static_cast<int>(events.size());
  events.push_back({point, normal, arriving, shapeIndex, -1});
  Touched& entry = touched[static_cast<size_t>(slot)];
  if (entry.last >= 0)
    events[static_cast<size_t>(entry.last)].next = index;
  else
    entry.first = index;
  entry.last = index;
  ++entry.count;
}

void ParticleSystem::Move(float seconds, const ParticleWorld& world, const glm::mat4& toWorld) {
  const CollisionGrid& grid = world.Grid();
  const bool local = main.simulationSpace == SimulationSpace::Local;
  const glm::quat rotation = GetTransform().Rotation();
  const glm::quat unrotation = glm::inverse(rotation);
  const glm::mat4 fromWorld = local ? glm::inverse(toWorld) : glm::mat4(1);

  glm::vec3 gravity = PhysicsWorld::Of(Engine::Current()).Gravity() * main.gravityModifier;
  if (local) gravity = unrotation * gravity;
  const glm::vec3 gravityStep = gravity * seconds;

  const VelocityOverLifetimeModule& animated = velocityOverLifetime;
  const bool animate = animated.enabled;
  const bool animateConstant =
      animated.x.IsConstant() && animated.y.IsConstant() && animated.z.IsConstant();
  // The added velocity goes into the simulation space.
  const bool animateTurn = animate && (animated.space == SimulationSpace::Local) != local;
  const glm::quat animateRotation = local ? unrotation : rotation;
  glm::vec3 animatedConstant(animated.x.constant, animated.y.constant, animated.z.constant);
  if (animateTurn) animatedConstant = animateRotation * animatedConstant;
  const bool speedModify =
      animate && !(animated.speedModifier.IsConstant() && animated.speedModifier.constant == 1);
  const bool limit = limitVelocity.enabled;
  const bool sized = sizeOverLifetime.enabled;
  const bool collide = collision.enabled;
  const uint32_t mask = collision.collidesWith;
  const float radiusFactor = 0.5f * collision.radiusScale;
  const float keepTangent = 1 - std::clamp(collision.dampen, 0.0f, 1.0f);
  const float bounce = collision.bounce;
  const float lifetimeLoss = collision.lifetimeLoss;
  const float minKillSpeedSquared = collision.minKillSpeed * collision.minKillSpeed;
  const bool needAge = (animate && (!animateConstant || speedModify)) || limit || sized;
  const bool record = collision.sendCollisionMessages;

  // Raw pointers and a local count: the stores below would otherwise make every access reload
  // the arrays' bounds. A particle that dies takes the last one's place, as in Kill.
  glm::vec3* const position = positions.data();
  glm::vec3* const velocity = velocities.data();
  float* const startLifetime = startLifetimes.data();
  float* const remaining = remainingLifetimes.data();
  float* const startSize = startSizes.data();
  glm::vec4* const startColor = startColors.data();
  uint32_t* const seedOf = seeds.data();
  size_t count = positions.size();
  const auto kill = [&](size_t i) {
    const size_t last = --count;
    position[i] = position[last];
    velocity[i] = velocity[last];
    startLifetime[i] = startLifetime[last];
    remaining[i] = remaining[last];
    startSize[i] = startSize[last];
    startColor[i] = startColor[last];
    seedOf[i] = seedOf[last];
  };

  for (size_t i = 0; i < count;) {
    const float life = remaining[i] - seconds;
    if (life <= 0) {
      kill(i);
      continue;
    }
    remaining[i] = life;
    const float age = needAge ? 1 - life / startLifetime[i] : 0;
    const uint32_t seed = seedOf[i];

    glm::vec3 v = velocity[i] + gravityStep;
    if (limit) {
      const float most = limitVelocity.limit.Evaluate(age, SeededUnit(seed, kLimitSalt));
      const float speedSquared = glm::dot(v, v);
      if (speedSquared > most * most) {
        const float speed = std::sqrt(speedSquared);
        v *= (speed - (speed - most) * limitVelocity.dampen) / speed;
      }
    }
    glm::vec3 motion = v;
    if (animate) {
      if (animateConstant) {
        motion += animatedConstant;
      } else {
        glm::vec3 added(animated.x.Evaluate(age, SeededUnit(seed, kVelocityXSalt)),
                        animated.y.Evaluate(age, SeededUnit(seed, kVelocityYSalt)),
                        animated.z.Evaluate(age, SeededUnit(seed, kVelocityZSalt)));
        motion += animateTurn ? animateRotation * added : added;
      }
      if (speedModify) motion *= animated.speedModifier.Evaluate(age, SeededUnit(seed, kSpeedSalt));
    }
    glm::vec3 p = position[i] + motion * seconds;

    if (collide) {
      float size = startSize[i];
      if (sized) size *= sizeOverLifetime.size.Evaluate(age, SeededUnit(seed, kSizeSalt));
      const float radius = std::abs(size) * radiusFactor;
      glm::vec3 from = position[i], to = p;
      if (local) {
        from = glm::vec3(toWorld * glm::vec4(from, 1));
        to = glm::vec3(toWorld * glm::vec4(to, 1));
      }
      int contacts = 0;
      CollisionGrid::Hit hit;
      // Against boxes and balls first, then the ground under wherever that left it.
      for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0 ? !grid.Sweep(from, to, radius, mask, hit)
                      : !grid.HitGround(to, radius, mask, hit))
          continue;
        ++contacts;
        to = hit.point + hit.normal * kSkin;
        const glm::vec3 normal = local ? unrotation * hit.normal : hit.normal;
        const float into = glm::dot(v, normal);
        if (into < 0) v -= normal * (into * (1 + bounce));
        v *= keepTangent;
        if (record)
          RecordHit(hit.point, hit.normal, local ? rotation * motion : motion, hit.shape,
                    hit.target, world);
      }
      if (contacts > 0) {
        p = local ? glm::vec3(fromWorld * glm::vec4(to, 1)) : to;
        const float left = life - startLifetime[i] * lifetimeLoss * static_cast<float>(contacts);
        remaining[i] = left;
        if (left <= 0 || glm::dot(v, v) < minKillSpeedSquared) {
          kill(i);
          continue;
        }
      }
    }
    position[i] = p;
    velocity[i] = v;
    ++i;
  }
  Resize(count);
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
  return static_cast<int>(written);
}

int ParticleSystem::CollisionEventCount(const SceneObject& other) const {
  const Touched* entry = FindTouched(other);
  return entry ? entry->count : 0;
}

}  // namespace cf
