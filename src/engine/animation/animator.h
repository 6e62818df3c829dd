#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/animator_bindings.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/component.h"

namespace cf {

/// Which clock an animator follows.
enum class AnimatorUpdateMode {
  Normal,        ///< Scaled game time: it stops at time scale 0.
  UnscaledTime,  ///< Real frame time, whatever the time scale.
};

/// Where a layer of an animator stands in one of its states.
struct AnimatorStateInfo {
  int shortNameHash = 0;  ///< Animator::StringToHash of the state's name.
  int fullPathHash = 0;   ///< Of "Layer Name.State Name".
  /// Loops played: 0 at the start, 1 at the end of the first pass. It keeps counting past 1 in a
  /// state whose clip does not loop, which then holds its last pose.
  float normalizedTime = 0;
  float length = 0;  ///< Seconds of one pass at speed 1.
  float speed = 1;   ///< The state's speed.
  bool loop = false;

  /// Whether `name` is the state's name or its "Layer Name.State Name".
  bool IsName(std::string_view name) const;
};

/// A clip that a layer plays and its share of the layer's pose.
struct AnimatorClipInfo {
  Ref<AnimationClip> clip;
  float weight = 0;
};

/// Plays the state machines of a controller (or of an override set) on its object and the
/// objects below it.
///
/// Each frame in the animation phase (after tweens), an active animator advances every layer by
/// the frame's time (scaled or real, see `updateMode`) times `speed` and the state's speed, tests
/// the current state's transitions in order and then the layer's any-state transitions (none
/// while a cross-fade runs; at most one fires a frame), runs the state behaviours' callbacks, and
/// writes the pose: the clips' curves at the state's time, looped or held at the clip's end,
/// blended through cross-fades and layer weights. A transition that fires consumes the triggers
/// it tests. A cross-fade blends the values of both states' clips by its progress, a channel that
/// only one of them animates toward its rest value (the value it had when first bound); a state
/// left at once keeps its last pose on the channels that the new state leaves alone.
///
/// Play switches at once; its state callbacks, like those of binding, run in the next animation
/// phase. Parameters are set by name or by id (StringToHash of the name); a name that the
/// controller lacks is logged once and ignored.
///
/// When disabled (its object deactivated too), an animator forgets where it was unless
/// `keepStateOnDisable`: its layers go back to their default states, its parameters to their
/// defaults, and the default states are entered again when it next plays; the objects keep the
/// pose last written. Its clips' objects are found once, on a clip's first use: Rebind finds them
/// anew, after objects below it were replaced or the controller in use was edited.
class Animator : public Component {
 public:
  static void Describe(TypeBuilder<Animator>& type);

  /// The id of a state or parameter name: the CRC-32 of its UTF-8 bytes, as a signed 32-bit
  /// number ("HasWon" is -1366459601).
  static int StringToHash(std::string_view name);

  Ref<RuntimeAnimatorController> Controller() const { return controller; }
  /// Plays `controller` from its default states, with its parameters' defaults.
  void SetController(Ref<RuntimeAnimatorController> controller);

  /// Switches `layer` (-1: the first layer that has the state) to the state at once, at
  /// `normalizedTime`, ending any cross-fade. An unknown state is logged and ignored.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
  void Play(int stateHash, int layer = -1, float normalizedTime = 0);

  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  /// Sets a trigger, which stays set until a transition that tests it fires, or ResetTrigger.
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  float GetFloat(std::string_view name);
  float GetFloat(int id);
  int GetInteger(std::string_view name);
  int GetInteger(int id);
  /// A bool's value, or whether a trigger is set.
  bool GetBool(std::string_view name);
  bool GetBool(int id);

  /// The state that `layer` plays (the one it fades from during a cross-fade); all zero for a
  /// layer that does not exist.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  /// The current state's clip with its weight (less than 1 during a cross-fade); empty when the
  /// state has no clip.
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer);
  bool IsInTransition(int layer);
  /// Whether `layer` has a state of this short-name or full-path hash.
  bool HasState(int layer, int stateHash);
  int LayerCount();
  std::string GetLayerName(int layer);
  /// The index of the layer of that name, or -1.
  int GetLayerIndex(std::string_view layerName);
  float GetLayerWeight(int layer);
  void SetLayerWeight(int layer, float weight);

  /// Finds the clips' objects anew and restarts every layer in its default state, with the
  /// parameters' defaults.
  void Rebind();

  float speed = 1;  ///< Multiplies the time of every layer; 0 holds them.
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;

  struct BoundCondition {
    int parameter = -1;  ///< Index into `parameters`; -1 never holds.
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
  };
  struct BoundTransition {
    int target = -1;  ///< State index; an exit leads to the default state.
    std::vector<BoundCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    float offset = 0;
    bool canTransitionToSelf = false;
  };
  struct BoundState {
    int shortNameHash = 0;
    int fullPathHash = 0;
    Ref<AnimationClip> clip;
    float speed = 1;
    std::optional<bool> loop;
    std::vector<BoundTransition> transitions;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;  ///< This animator's copies.
  };
  struct Layer {
    std::string name;
    float weight = 1;
    int defaultState = -1;
    std::vector<BoundState> states;
    std::vector<BoundTransition> anyState;
    int current = -1;
    float time = 0;  ///< Normalised time in the current state.
    int next = -1;   ///< The state faded to, or -1.
    float nextTime = 0;
    float fadeElapsed = 0;  ///< Seconds.
    float fadeDuration = 0;
    int left = -1;  ///< The state left at once during this frame, whose last pose stays.
    float leftTime = 0;
  };
  struct Parameter {
    int id = 0;
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;
    float value = 0;  ///< Ints and bools are held as floats (exact up to 2^24).
  };
  enum class StateCall { Enter, Update, Exit };
  struct PendingCall {
    StateCall call;
    int layer;
    int state;
    AnimatorStateInfo info;
  };

  /// Advances by `deltaTime` seconds of the chosen clock and writes the pose.
  void Evaluate(float deltaTime);
  void EnsureBound();
  void Bind();
  void BindLayer(const AnimatorController& definition, const AnimatorControllerLayer& source);
  /// Null for a transition to a state that the layer lacks.
  std::optional<BoundTransition> BindTransition(const AnimatorControllerLayer& source,
                                                const Layer& layer,
                                                const AnimatorStateTransition& transition) const;
  void ResetPlayback();
  void AdvanceLayer(int index, float deltaTime);
  const BoundTransition* FindTransition(const Layer& layer, float before) const;
  bool Holds(const BoundTransition& transition) const;
  void StartTransition(int index, const BoundTransition& transition);
  void SwitchTo(int index, int state, float normalizedTime);
  void WritePose();
  /// How far the layer's cross-fade has come, from 0 to 1; 0 without one.
  static float FadeOf(const Layer& layer);
  void Dispatch();

  Layer* FindLayer(int index);
  /// The parameter of `id` that can be used as a `wanted` (a trigger as a bool too); null, logged
  /// once, when there is none. `name` is for the log.
  Parameter* FindParameter(int id, AnimatorParameterType wanted, std::string_view name = {});
  void PlayHash(int hash, int layer, float normalizedTime, std::string_view name);
  Ref<AnimationClip> ClipOf(const BoundState& state) const;
  static float LengthOf(const AnimationClip* clip);
  bool LoopsIn(const BoundState& state, const AnimationClip* clip) const;
  AnimatorStateInfo InfoOf(const Layer& layer, int state, float time) const;
  void Queue(StateCall call, int layer, int state, float time);

  Ref<RuntimeAnimatorController> controller;
  bool bound = false;
  ObjectId boundDefinition;  ///< The controller whose states were bound.
  bool evaluating = false;   ///< In Evaluate: rebinding waits to its end.
  bool rebindPending = false;
  uint32_t playbackEpoch = 0;  ///< Counts restarts, so that stale state calls are dropped.
  std::vector<Layer> layers;
  std::vector<Parameter> parameters;
  std::vector<PendingCall> pending;
  std::unordered_set<int> warnedIds;  ///< Parameter and state ids already logged as unknown.
  AnimatorBindings bindings;
  std::vector<float> pose, layerPose, statePose, sample;  ///< Per channel, reused each frame.
  std::vector<uint8_t> posed, layerPosed, statePosed, sampled;
};

}  // namespace cf
