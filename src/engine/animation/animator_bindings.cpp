/*
 * Turns the bindings of animation clips into numbered float channels and writes animated values
 * through them. ChannelsOf answers from a per-clip cache, and on a miss sends each binding through
 * Resolve, which reuses the channel of an equal path and property or has MakeChannel build one.
 * Write takes arrays indexed by those channel numbers, gathers transform axes into shared poses,
 * sets the poses, and then switches active flags. Channels are only appended until Clear empties
 * everything, so an index handed out earlier keeps its meaning until then.
 */
#include "engine/animation/animator_bindings.h"

#include <fmt/format.h>

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace cf {

namespace {

/// The axis that a ".x"-like suffix names: x y z w, or r g b a.
std::optional<int> AxisOf(std::string_view suffix) {
  // The two sets share no letter, so the order of the lookups does not matter: "y" and "g" both
  // give 1, "w" and "a" both give 3. An empty or longer suffix names no axis, nor does an
  // upper-case letter.
  static constexpr std::string_view kXYZW = "xyzw", kRGBA = "rgba";
  if (suffix.size() != 1) return std::nullopt;
  if (size_t at = kXYZW.find(suffix[0]); at != std::string_view::npos) return static_cast<int>(at);
  if (size_t at = kRGBA.find(suffix[0]); at != std::string_view::npos) return static_cast<int>(at);
  return std::nullopt;
}

/// How many floats a field of this value type holds: 1 for a float, N for a vector of N; 0 when
/// it is neither.
int FloatCount(const ValueType& type) {
  const std::type_index cpp = type.CppType();
  if (cpp == typeid(float)) return 1;
  if (cpp == typeid(glm::vec2)) return 2;
  if (cpp == typeid(glm::vec3)) return 3;
  if (cpp == typeid(glm::vec4)) return 4;
  return 0;
}

// Three bits to a group, with position as group 0, rotation 1 and scale 2: rotation.y is bit 1 * 3
// + 1 = 4, and scale.z is bit 8, which is one more than a byte could hold.
constexpr uint16_t PoseBit(int group, int axis) {
  return static_cast<uint16_t>(1u << (group * 3 + axis));
}
constexpr uint16_t kGroupBits = 0b111;

}  // namespace

// The span points into `byClip`, whose entries keep their address while the map grows. It holds
// until Clear, or until the same clip is resolved again.
std::span<const int> AnimatorBindings::ChannelsOf(const AnimationClip& clip,
                                                  const SceneObject& root, Log& log,
                                                  const Component& owner) {
  ClipChannels& cached = byClip[clip.Id().generation];
  // A changed number of bindings resolves the whole clip again. Bindings seen before come back
  // from `byKey`, so no channel is made twice.
  if (cached.bindingCount != clip.bindings.size() || cached.channels.empty()) {
    cached.bindingCount = clip.bindings.size();
    cached.channels.clear();
    for (const AnimationClipBinding& binding : clip.bindings)
      cached.channels.push_back(Resolve(binding, root, log, owner));
  }
  return cached.channels;
}

int AnimatorBindings::Resolve(const AnimationClipBinding& binding, const SceneObject& root,
                              Log& log, const Component& owner) {
  // The newline keeps the two parts apart, so that "ab" with "c" and "a" with "bc" give different
  // keys.
  const std::string key = binding.path + '\n' + binding.property;
  if (auto found = byKey.find(key); found != byKey.end()) return found->second;
  // Stored as -1 before anything can fail, so both failing returns leave a remembered miss: the
  // same binding later yields -1 with no second search or warning, even if the object has appeared
  // since, until Clear.
  int& index = byKey[key];
  index = -1;

  const SceneObject* object = &root;
  if (!binding.path.empty()) {
    const Ref<Transform> found = root.GetTransform().Find(binding.path);
    if (!found) {
      log.Warning(fmt::format("no object '{}' below the animator for '{}'; it is not animated",
                              binding.path, binding.property),
                  owner.LogName());
      return -1;
    }
    object = &found->Owner();
  }
  Channel made;
  if (const std::string fault = MakeChannel(*object, binding.property, made); !fault.empty()) {
    log.Warning(fmt::format("'{}' of '{}' cannot be animated: {}", binding.property,
                            binding.path.empty() ? root.Name() : binding.path, fault),
                owner.LogName());
    return -1;
  }
  // A channel is appended only once it is complete; what a failed MakeChannel left in `made` is
  // dropped.
  channels.push_back(std::move(made));
  index = static_cast<int>(channels.size() - 1);
  return index;
}

std::string AnimatorBindings::MakeChannel(const SceneObject& object, const std::string& property,
                                          Channel& made) {
  const size_t slash = property.find('/');
  if (slash == std::string::npos) {
    Transform& transform = object.GetTransform();
    if (property == "active") {
      made.kind = Kind::Active;
      made.target = Ref<Object>(const_cast<SceneObject*>(&object));
      // The flag is held as 1 or 0. Write takes values above 0.5 as on, so exactly 0.5 switches
      // the object off.
      made.rest = object.IsActiveSelf() ? 1.0f : 0.0f;
      return {};
    }
    const size_t dot = property.find('.');
    const std::string_view group = std::string_view(property).substr(0, dot);
    // "position" has no dot and so no axis, and "scale.w" gives axis 3, which is past z: both are
    // refused below. "position.r" passes as x.
    const std::optional<int> axis = dot == std::string::npos
                                        ? std::nullopt
                                        : AxisOf(std::string_view(property).substr(dot + 1));
    if (!axis || *axis > 2)
      return "expected position, rotation or scale with .x, .y or .z, active, or "
             "Type.Name/field";
    glm::vec3 current;
    if (group == "position") {
      made.kind = Kind::Position;
      current = transform.LocalPosition();
    } else if (group == "rotation") {
      made.kind = Kind::Rotation;
      current = transform.LocalEulerAngles();
    } else if (group == "scale") {
      made.kind = Kind::Scale;
      current = transform.LocalScale();
    } else {
      return "expected position, rotation or scale with .x, .y or .z, active, or "
             "Type.Name/field";
    }
    made.axis = *axis;
    made.target = Ref<Object>(&transform);
    // Reached only for a known group and axis, so a refused property adds no pose.
    made.pose = PoseOf(transform);
    made.rest = current[*axis];
    return {};
  }

  const std::string typeName = property.substr(0, slash);
  std::string fieldName = property.substr(slash + 1);
  const TypeInfo* type = Engine::Current().Types().Find(typeName);
  if (!type) return fmt::format("no type is named '{}'", typeName);
  Component* component = nullptr;
  // The first live component that is of the named type, or of one derived from it, is bound;
  // further ones on the same object cannot be reached by this property.
  for (const Ref<Component>& candidate : object.Components())
    if (Component* live = candidate.Get(); live && live->IsAlive() && live->Type().IsA(*type)) {
      component = live;
      break;
    }
  if (!component) return fmt::format("the object has no {}", typeName);

  std::optional<int> axis;
  if (const size_t dot = fieldName.find('.'); dot != std::string::npos) {
    axis = AxisOf(std::string_view(fieldName).substr(dot + 1));
    if (!axis) return fmt::format("'{}' names no axis (x, y, z, w or r, g, b, a)", fieldName);
    fieldName.resize(dot);
  }
  // The search starts at the component's own type, which may derive from the named one. FieldFloat
  // later needs `declaredBy` for its upcast.
  const TypeInfo& actual = component->Type();
  const FieldInfo* field = actual.FindField(fieldName, &made.declaredBy);
  if (!field) return fmt::format("{} has no field '{}'", typeName, fieldName);
  const int floats = FloatCount(*field->type);
  if (floats == 0) return fmt::format("field '{}' holds no floats", fieldName);
  // For a glm::vec3, ".z" gives 2 and passes, while ".a" gives 3 and is refused; without this
  // bound FieldFloat would point past the vector.
  if (floats == 1 && axis) return fmt::format("field '{}' is a single float", fieldName);
  if (floats > 1 && !axis) return fmt::format("field '{}' needs an axis, as in '.x'", fieldName);
  if (axis && *axis >= floats)
    return fmt::format("field '{}' has only {} floats", fieldName, floats);
  made.kind = Kind::Field;
  made.axis = axis.value_or(0);
  made.field = field;
  made.target = Ref<Object>(component);
  // FieldFloat uses the channel's field, axis and `declaredBy`, so the rest value is read after
  // they are set.
  made.rest = *FieldFloat(made, *component);
  return {};
}

int AnimatorBindings::PoseOf(Transform& transform) {
  // All channels of one transform share a pose, so Write can set their axes together. Channels
  // keep its index rather than a pointer, since `poses` may reallocate as it grows.
  for (size_t i = 0; i < poses.size(); ++i)
    if (poses[i].transform.Get() == &transform) return static_cast<int>(i);
  poses.push_back({.transform = Ref<Transform>(&transform)});
  return static_cast<int>(poses.size() - 1);
}

float* AnimatorBindings::FieldFloat(const Channel& channel, Object& target) {
  const TypeInfo& type = target.Type();
  // The object is first converted from its real type to the type that declares the field, as a
  // base may lie at another address within it.
  void* at = channel.field->In(type.Upcast(type.FromObject(target), *channel.declaredBy));
  // Vectors of glm hold their floats contiguously, x first.
  return static_cast<float*>(at) + channel.axis;
}

void AnimatorBindings::Write(std::span<const float> values, std::span<const uint8_t> written) {
  actives.clear();
  // `values` may be shorter than the channels, but `written` must reach as far as this loop runs.
  for (size_t i = 0; i < channels.size() && i < values.size(); ++i) {
    if (!written[i]) continue;
    const Channel& channel = channels[i];
    const float value = values[i];
    switch (channel.kind) {
      case Kind::Active:
        actives.emplace_back(channel.target, value > 0.5f);
        break;
      case Kind::Field:
        if (Object* target = channel.target.Get()) *FieldFloat(channel, *target) = value;
        break;
      case Kind::Position:
      case Kind::Rotation:
      case Kind::Scale: {
        Pose& pose = poses[static_cast<size_t>(channel.pose)];
        // Relies on Position, Rotation and Scale being consecutive in Kind, in the order of
        // PoseBit's groups.
        const int group = static_cast<int>(channel.kind) - static_cast<int>(Kind::Position);
        glm::vec3& into = group == 0 ? pose.position : group == 1 ? pose.rotation : pose.scale;
        into[channel.axis] = value;
        pose.written |= PoseBit(group, channel.axis);
        break;
      }
    }
  }
  for (Pose& pose : poses) {
    // The bits are cleared even when the transform has gone, so each Write starts with none set.
    const uint16_t bits = std::exchange(pose.written, 0);
    Transform* transform = pose.transform.Get();
    if (!bits || !transform) continue;
    // Axes that no clip animates keep their current value.
    auto merged = [bits](int group, glm::vec3 animated, glm::vec3 current) {
      for (int axis = 0; axis < 3; ++axis)
        if (!(bits & PoseBit(group, axis))) animated[axis] = current[axis];
      return animated;
    };
    if (bits & kGroupBits)
      transform->SetLocalPosition(merged(0, pose.position, transform->LocalPosition()));
    if (bits & (kGroupBits << 3)) {
      // With all three rotation bits set (0b111000) the gathered angles are used as they are, and
      // the current ones are not read.
      const bool all = (bits & (kGroupBits << 3)) == (kGroupBits << 3);
      transform->SetLocalEulerAngles(all ? pose.rotation
                                         : merged(1, pose.rotation, transform->LocalEulerAngles()));
    }
    if (bits & (kGroupBits << 6))
      transform->SetLocalScale(merged(2, pose.scale, transform->LocalScale()));
  }
  // Active flags run callbacks, which may write this animator's pose again: the list is taken
  // out while it runs, and its storage given back after.
  std::vector<std::pair<Ref<Object>, bool>> running = std::move(actives);
  actives.clear();
  // Each object is looked up just before its turn, because the callbacks of an earlier one may
  // have destroyed it.
  for (const auto& [target, active] : running)
    if (auto* object = dynamic_cast<SceneObject*>(target.Get()); object && object->IsAlive())
      object->SetActive(active);
  running.clear();
  // A nested Write may have left storage of its own in `actives`; the larger of the two is kept.
  if (actives.capacity() < running.capacity()) actives = std::move(running);
}

void AnimatorBindings::Clear() {
  // The four go together: `byKey` and `byClip` hold indexes into `channels`, and channels hold
  // indexes into `poses`. Rest values are read afresh when channels are next resolved.
  channels.clear();
  poses.clear();
  byKey.clear();
  byClip.clear();
}

}  // namespace cf
