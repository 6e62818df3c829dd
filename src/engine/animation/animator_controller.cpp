/*
 * Registers the parts of an animator controller for reflection, answers lookups by name, and
 * checks that the names used across a controller exist. ForEachFault walks the layers in order and
 * hands each fault, with its place, to a callback. Validate and ReadJSON share that walk: the
 * first keeps one message, the second has NodeAt turn the place into a JSON node to report
 * against. States and parameters refer to each other by name, so the checks rest on FindState and
 * FindParameter, which return the first match.
 */
#include "engine/animation/animator_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace cf {

void AnimatorControllerParameter::Describe(TypeBuilder<AnimatorControllerParameter>& type) {
  type.Named("Engine.AnimatorControllerParameter")
      .Field("name", &AnimatorControllerParameter::name)
      .Field("type", &AnimatorControllerParameter::type)
      .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
      .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
      .Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}

void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& type) {
  type.Named("Engine.AnimatorCondition")
      .Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode)
      .Field("threshold", &AnimatorCondition::threshold);
}

// NodeAt spells out "transitions" and "conditions" itself, and the fault checks name "to" and
// "parameter". A field renamed in these descriptions must be renamed there too, or faults will
// point at an outer node.
void AnimatorStateTransition::Describe(TypeBuilder<AnimatorStateTransition>& type) {
  type.Named("Engine.AnimatorStateTransition")
      .Field("to", &AnimatorStateTransition::to)
      .Field("isExit", &AnimatorStateTransition::isExit)
      .Field("conditions", &AnimatorStateTransition::conditions)
      .Field("hasExitTime", &AnimatorStateTransition::hasExitTime)
      .Field("exitTime", &AnimatorStateTransition::exitTime)
      .Field("duration", &AnimatorStateTransition::duration)
      .Field("offset", &AnimatorStateTransition::offset)
      .Field("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf);
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& type) {
  type.Named("Engine.AnimatorState")
      .Field("name", &AnimatorState::name)
      .Field("clip", &AnimatorState::clip)
      .Field("speed", &AnimatorState::speed)
      .Field("loop", &AnimatorState::loop)
      .Field("behaviours", &AnimatorState::behaviours)
      .Field("transitions", &AnimatorState::transitions);
}

void AnimatorControllerLayer::Describe(TypeBuilder<AnimatorControllerLayer>& type) {
  type.Named("Engine.AnimatorControllerLayer")
      .Field("name", &AnimatorControllerLayer::name)
      .Field("weight", &AnimatorControllerLayer::weight)
      .Field("defaultState", &AnimatorControllerLayer::defaultState)
      .Field("states", &AnimatorControllerLayer::states)
      .Field("anyStateTransitions", &AnimatorControllerLayer::anyStateTransitions);
}

int AnimatorControllerLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// A `defaultState` that matches no state gives -1 too, rather than falling back to the first
// state; ForEachFault reports that case.
int AnimatorControllerLayer::DefaultStateIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  return FindState(defaultState);
}

void RuntimeAnimatorController::Describe(TypeBuilder<RuntimeAnimatorController>& type) {
  type.Named("Engine.RuntimeAnimatorController").Base<Asset>();
}

// States without a clip are skipped, and a clip is listed where it first appears: states playing
// A, B, A give A, B. The result is empty when there is no definition.
std::vector<Ref<AnimationClip>> RuntimeAnimatorController::AnimationClips() const {
  std::vector<Ref<AnimationClip>> clips;
  if (const AnimatorController* definition = Definition())
    for (const AnimatorControllerLayer& layer : definition->layers)
      for (const AnimatorState& state : layer.states)
        if (state.clip && std::find(clips.begin(), clips.end(), state.clip) == clips.end())
          clips.push_back(state.clip);
  return clips;
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
  type.Named("Engine.AnimatorController")
      .Base<RuntimeAnimatorController>()
      .Field("parameters", &AnimatorController::parameters)
      .Field("layers", &AnimatorController::layers);
}

// Appends without looking for an equal name; FindParameter would find the earlier one. Appending
// may move the vector, so pointers from FindParameter do not outlast this call.
AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
  parameters.push_back({.name = std::move(name), .type = type});
  return *this;
}

const AnimatorControllerParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const AnimatorControllerParameter& parameter : parameters)
    if (parameter.name == name) return &parameter;
  return nullptr;
}

// Faults ------------------------------------------------------------------------------------------

namespace {

/// Where a fault lies: a layer, and in it a state (kAnyState for the any-state transitions,
/// kLayerItself for the layer's own keys), a transition and a condition (-1: none), and the key.
struct FaultPlace {
  // Both markers are negative, so they cannot be mistaken for the index of a state.
  static constexpr int kAnyState = -1;
  static constexpr int kLayerItself = -2;
  int layer = 0;
  int state = kLayerItself;
  int transition = -1;
  int condition = -1;
  const char* key = "";
};

using FaultSink = std::function<void(const FaultPlace&, const std::string&)>;

// `place` is taken by value: the caller fills in the layer and state, and the changes made here do
// not reach its copy.
void CheckTransitions(const AnimatorController& controller, const AnimatorControllerLayer& layer,
                      const std::vector<AnimatorStateTransition>& transitions, FaultPlace place,
                      const FaultSink& fault) {
  for (size_t t = 0; t < transitions.size(); ++t) {
    const AnimatorStateTransition& transition = transitions[t];
    place.transition = static_cast<int>(t);
    // Drops the index left by the previous transition's conditions; otherwise a fault in "to"
    // would be placed inside a condition.
    place.condition = -1;
    // An exit transition has no target to check. For others an empty `to` is looked up like any
    // name, and so is normally a fault.
    if (!transition.isExit && layer.FindState(transition.to) < 0) {
      place.key = "to";
      fault(place, fmt::format("layer '{}' has no state '{}' for a transition to lead to",
                               layer.name, transition.to));
    }
    for (size_t c = 0; c < transition.conditions.size(); ++c) {
      const AnimatorCondition& condition = transition.conditions[c];
      place.condition = static_cast<int>(c);
      place.key = "parameter";
      if (!controller.FindParameter(condition.parameter))
        fault(place, fmt::format("no parameter is named '{}'; add it to \"parameters\"",
                                 condition.parameter));
    }
  }
}

void ForEachFault(const AnimatorController& controller, const FaultSink& fault) {
  for (size_t l = 0; l < controller.layers.size(); ++l) {
    const AnimatorControllerLayer& layer = controller.layers[l];
    FaultPlace place{.layer = static_cast<int>(l)};
    // An empty name is valid here, as it stands for the first state.
    if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0) {
      place.key = "defaultState";
      fault(place, fmt::format("layer '{}' has no state '{}' to start in", layer.name,
                               layer.defaultState));
    }
    for (size_t s = 0; s < layer.states.size(); ++s) {
      const AnimatorState& state = layer.states[s];
      // Built anew for each state, which also resets the key and leaves transition and condition
      // at -1, so the two checks below point at the state's own "name".
      place = {.layer = static_cast<int>(l), .state = static_cast<int>(s), .key = "name"};
      if (state.name.empty()) fault(place, "a state needs a \"name\"");
      // FindState returns the first match, so a state that does not find itself repeats an earlier
      // name. With Idle, Walk, Idle the last one, at index 2, finds 0 and is reported, while the
      // first is not.
      if (layer.FindState(state.name) != static_cast<int>(s))
        fault(place, fmt::format("layer '{}' has two states named '{}'", layer.name, state.name));
      CheckTransitions(controller, layer, state.transitions, place, fault);
    }
    place = {.layer = static_cast<int>(l), .state = FaultPlace::kAnyState};
    CheckTransitions(controller, layer, layer.anyStateTransitions, place, fault);
  }
}

/// The node of `json` at `place`, or the innermost one found on the way there.
const JSONNode& NodeAt(const JSONObject& json, const FaultPlace& place) {
  // Follows the path one key at a time. Condition 2 of transition 0 in state 1 of layer 0, with
  // key "parameter", leads to layers[0].states[1].transitions[0].conditions[2].parameter.
  const JSONNode* at = &json;
  // A line above 0 marks a node that is present in the source. Otherwise `at` stays put, so the
  // fault is reported at the nearest enclosing node, such as the state itself when its "name" is
  // missing.
  auto step = [&at](const JSONNode& next) {
    if (next.Position().line > 0) at = &next;
    return next.Position().line > 0;
  };
  if (!step(json["layers"][static_cast<size_t>(place.layer)])) return *at;
  // Bound to the node and not to `at`, so it still means the layer after later steps move on.
  const JSONNode& layer = *at;
  if (place.state == FaultPlace::kLayerItself) {
    step(layer[place.key]);
    return *at;
  }
  const JSONNode* transitions = nullptr;
  if (place.state == FaultPlace::kAnyState) {
    if (!step(layer["anyStateTransitions"])) return *at;
    transitions = at;
  } else {
    if (!step(layer["states"][static_cast<size_t>(place.state)])) return *at;
    // No transition means the fault lies in a key of the state itself.
    if (place.transition < 0) {
      step((*at)[place.key]);
      return *at;
    }
    if (!step((*at)["transitions"])) return *at;
    transitions = at;
  }
  if (!step((*transitions)[static_cast<size_t>(place.transition)])) return *at;
  // With a condition of -1 the step is left out, and the key is looked up in the transition.
  if (place.condition >= 0 && !step((*at)["conditions"][static_cast<size_t>(place.condition)]))
    return *at;
  step((*at)[place.key]);
  return *at;
}

}  // namespace

std::string AnimatorController::Validate() const {
  std::string first;
  // The walk has no early stop, so later faults are still visited and then ignored. The test works
  // because no message is empty.
  ForEachFault(*this, [&first](const FaultPlace&, const std::string& message) {
    if (first.empty()) first = message;
  });
  return first;
}

void AnimatorController::ReadJSON(const JSONObject& json, ContentReader& reader) {
  // Must come first: the checks below read this object's layers and parameters, and use `json`
  // only to find the place to report.
  Asset::ReadJSON(json, reader);
  ForEachFault(*this, [&](const FaultPlace& place, const std::string& message) {
    reader.Fail(NodeAt(json, place), message);
  });
}

}  // namespace cf
