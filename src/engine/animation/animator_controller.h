#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/assets/asset.h"

namespace cf {

class AnimatorController;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A value that an animator's transitions test and code sets by name or by id.
struct AnimatorControllerParameter {
  static void Describe(TypeBuilder<AnimatorControllerParameter>& type);

  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;  ///< For Bool parameters; a trigger always starts unset.
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

/// One test of a transition: a bool or trigger is set (If) or not (IfNot), a number is above
/// (Greater) or below (Less) `threshold`, an int equals it or not. A transition whose conditions
/// all hold may fire.
struct AnimatorCondition {
  static void Describe(TypeBuilder<AnimatorCondition>& type);

  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

/// A way out of a state (or of any state, for a layer's any-state transitions).
struct AnimatorStateTransition {
  static void Describe(TypeBuilder<AnimatorStateTransition>& type);

  std::string to;       ///< The state it leads to, by name; ignored when `isExit`.
  bool isExit = false;  ///< Leaves the layer's state machine, which goes back to its default state.
  std::vector<AnimatorCondition> conditions;
  /// Whether it waits for the state's normalised time to reach `exitTime`. Without conditions
  /// and without an exit time a transition fires on the first frame in its state.
  bool hasExitTime = false;
  float exitTime = 1;  ///< Normalised time of the state it leaves: 1 is the end of its clip.
  /// Seconds of cross-fade, in the animator's time. During a fade the values of both states'
  /// clips are blended by the fade's progress; 0 switches at once.
  float duration = 0;
  float offset = 0;  ///< Normalised time at which the state it leads to starts.
  /// For any-state transitions: whether it may fire while its target is already playing.
  bool canTransitionToSelf = false;
};

/// A state of a layer: the clip it plays, how fast, and its ways out.
struct AnimatorState {
  static void Describe(TypeBuilder<AnimatorState>& type);

  /// Attaches a new behaviour of type T, registering T, and returns it.
  template <class T>
  T& AddBehaviour(TypeRegistry& types);

  std::string name;
  Ref<AnimationClip> clip;   ///< May be null: the state then poses nothing and lasts one second.
  float speed = 1;           ///< Multiplies the animator's time in this state.
  std::optional<bool> loop;  ///< Overrides the clip's loop flag when set.
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
  std::vector<AnimatorStateTransition>
      transitions;  ///< Tested in order; the first that holds fires.
};

/// A state machine of a controller. Layers are evaluated in order; a later layer's values
/// replace those of the layers below by its weight (the first layer's weight is always 1).
struct AnimatorControllerLayer {
  static void Describe(TypeBuilder<AnimatorControllerLayer>& type);

  /// The index of the state of that name, or -1.
  int FindState(std::string_view stateName) const;
  /// The index of the default state: the one named by `defaultState`, else the first; -1 when the
  /// layer has no state.
  int DefaultStateIndex() const;

  std::string name = "Base Layer";
  float weight = 1;          ///< 0 to 1.
  std::string defaultState;  ///< Empty: the first state.
  std::vector<AnimatorState> states;
  /// Tested after the current state's own transitions.
  std::vector<AnimatorStateTransition> anyStateTransitions;
};

/// What an animator plays: an AnimatorController, or an AnimatorOverrideController over one.
class RuntimeAnimatorController : public Asset {
 public:
  static void Describe(TypeBuilder<RuntimeAnimatorController>& type);

  /// The controller whose parameters, layers and states are played; null when there is none.
  virtual const AnimatorController* Definition() const = 0;
  /// The clip played in place of `original`.
  virtual Ref<AnimationClip> ClipFor(const Ref<AnimationClip>& original) const = 0;
  /// Every distinct clip of the definition's states (before any override), in state order.
  std::vector<Ref<AnimationClip>> AnimationClips() const;
};

/// Parameters and layers of states with transitions, which animators play.
///
/// Content form ("animators/panel.json"); states and parameters are named, clips are asset
/// paths, behaviours name their reflected type:
///
///     {"type": "Engine.AnimatorController",
///      "parameters": [{"name": "Intro", "type": "Trigger"},
///                     {"name": "Screen", "type": "Int", "defaultInt": 1},
///                     {"name": "HasWon", "type": "Bool", "defaultBool": false}],
///      "layers": [{"name": "Base Layer", "defaultState": "Hidden",
///        "states": [
///          {"name": "Hidden", "clip": "animations/panel_hidden",
///           "transitions": [{"to": "Intro", "conditions": [{"parameter": "Intro"}]}]},
///          {"name": "Intro", "clip": "animations/panel_intro", "speed": 1, "loop": false,
///           "behaviours": [{"type": "UI.AnimatorStateChange"}],
///           "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1,
///                            "duration": 0.1}]},
///          {"name": "Idle", "clip": "animations/panel_idle"}],
///        "anyStateTransitions": [{"to": "Outro", "conditions": [{"parameter": "Outro"}]}]}]}
///
/// Every key but a state's "name" and a transition's target may be left out. Parameter types
/// are Float, Int, Bool and Trigger; condition modes If, IfNot, Greater, Less, Equals and
/// NotEquals (If when left out), with a "threshold" for the number tests. A transition that
/// leaves the state machine has "isExit": true instead of "to". Loading refuses a transition to
/// an unknown state, a condition on an unknown parameter, two states of one name in a layer and
/// an unknown default state, naming the place.
///
/// Animators that play a controller copy what they need when they bind: call Animator::Rebind
/// after changing the layers or parameters of a controller in use.
class AnimatorController : public RuntimeAnimatorController {
 public:
  static void Describe(TypeBuilder<AnimatorController>& type);

  const AnimatorController* Definition() const override { return this; }
  Ref<AnimationClip> ClipFor(const Ref<AnimationClip>& original) const override { return original; }

  /// Adds a parameter and returns the controller, for building controllers in code.
  AnimatorController& AddParameter(std::string name, AnimatorParameterType type);
  /// The parameter of that name, or null.
  const AnimatorControllerParameter* FindParameter(std::string_view name) const;

  /// A description of the first fault that would stop an animator from playing a part of this
  /// controller (a transition to an unknown state, ...), or empty.
  std::string Validate() const;

  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;

 protected:
  void ReadJSON(const JSONObject& json, ContentReader& reader) override;
};

template <class T>
T& AnimatorState::AddBehaviour(TypeRegistry& types) {
  types.Get<T>();
  auto made = std::make_shared<T>();
  T& added = *made;
  behaviours.push_back(std::move(made));
  return added;
}

}  // namespace cf
