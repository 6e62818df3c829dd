#pragma once

// The typed events of one argument that components expose for scene data to wire: one template,
// EngineEvent<Arg>, and a name for each argument kind ("EngineBoolEvent", "EngineListIntEvent").
// In scene data each is a list of calls, as BoundEvent reads it; its name appears in the loader's
// messages.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/scene/bound_event.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace cf {

namespace detail {
/// The kind of an event's argument, as its type's name spells it.
template <class Arg>
struct EventKind;
template <>
struct EventKind<bool> {
  static constexpr const char* name = "Bool";
};
template <>
struct EventKind<int32_t> {
  static constexpr const char* name = "Int";
};
template <>
struct EventKind<float> {
  static constexpr const char* name = "Float";
};
template <>
struct EventKind<double> {
  static constexpr const char* name = "Double";
};
template <>
struct EventKind<std::string> {
  static constexpr const char* name = "String";
};
template <>
struct EventKind<glm::vec2> {
  static constexpr const char* name = "Vector2";
};
template <>
struct EventKind<glm::vec3> {
  static constexpr const char* name = "Vector3";
};
template <>
struct EventKind<glm::vec4> {
  static constexpr const char* name = "Vector4";
};
template <>
struct EventKind<Ref<SceneObject>> {
  static constexpr const char* name = "SceneObject";
};
template <>
struct EventKind<Ref<Component>> {
  static constexpr const char* name = "Component";
};
template <class Arg>
struct EventKind<std::vector<Arg>> {
  static std::string Name() { return std::string("List") + EventKind<Arg>::name; }
};
}  // namespace detail

/// A bound event with one argument of type Arg (see BoundEvent); it adds nothing but its name.
template <class Arg>
class EngineEvent : public BoundEvent<Arg> {
 public:
  static std::string Name() {
    if constexpr (requires { detail::EventKind<Arg>::Name(); })
      return "Engine" + detail::EventKind<Arg>::Name() + "Event";
    else
      return std::string("Engine") + detail::EventKind<Arg>::name + "Event";
  }
};

using EngineBoolEvent = EngineEvent<bool>;
using EngineIntEvent = EngineEvent<int32_t>;
using EngineFloatEvent = EngineEvent<float>;
using EngineDoubleEvent = EngineEvent<double>;
using EngineStringEvent = EngineEvent<std::string>;
using EngineVector2Event = EngineEvent<glm::vec2>;
using EngineVector3Event = EngineEvent<glm::vec3>;
using EngineVector4Event = EngineEvent<glm::vec4>;
using EngineSceneObjectEvent = EngineEvent<Ref<SceneObject>>;
using EngineComponentEvent = EngineEvent<Ref<Component>>;
using EngineListBoolEvent = EngineEvent<std::vector<bool>>;
using EngineListIntEvent = EngineEvent<std::vector<int32_t>>;
using EngineListFloatEvent = EngineEvent<std::vector<float>>;
using EngineListDoubleEvent = EngineEvent<std::vector<double>>;
using EngineListStringEvent = EngineEvent<std::vector<std::string>>;
using EngineListVector2Event = EngineEvent<std::vector<glm::vec2>>;
using EngineListVector3Event = EngineEvent<std::vector<glm::vec3>>;
using EngineListVector4Event = EngineEvent<std::vector<glm::vec4>>;
using EngineListSceneObjectEvent = EngineEvent<std::vector<Ref<SceneObject>>>;
using EngineListComponentEvent = EngineEvent<std::vector<Ref<Component>>>;

template <class Arg>
struct ValueCodec<EngineEvent<Arg>> {
  using Base = ValueCodec<BoundEvent<Arg>>;
  static std::string Name() { return EngineEvent<Arg>::Name(); }
  static void Read(EngineEvent<Arg>& value, const JSONNode& json, ReadContext& context) {
    Base::Read(value, json, context);
  }
  static JSONPtr Write(const EngineEvent<Arg>& value, WriteContext& context) {
    return Base::Write(value, context);
  }
  static void Copy(EngineEvent<Arg>& to, const EngineEvent<Arg>& from, CopyContext& context) {
    Base::Copy(to, from, context);
  }
};

}  // namespace cf
