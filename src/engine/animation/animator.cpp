/*
 * Runs a controller's layered state machines and turns them into channel values written to the
 * object's hierarchy. Binding flattens the controller's definition into layers, states and
 * parameters that refer to each other by index. Evaluate then drives a frame: it runs queued state
 * callbacks, advances each layer and tests its transitions, runs the callbacks this queued, and
 * writes the blended pose. State changes never call behaviours directly; they go through
 * `pending`, which Dispatch empties. While `evaluating` is set the bound vectors must keep their
 * shape, so a rebind asked for by a callback waits until the frame's end. The public setters and
 * queries bind on demand, so they also work before the first frame.
 */
#include "engine/animation/animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/animation/animator_system.h"
#include "engine/core/engine.h"
#include "engine/core/name_hash.h"
#include "engine/scene/scene_object.h"

namespace cf {

namespace {

/// Rounds of state callbacks in one frame before the animator gives up: behaviours that play
/// states from their callbacks could otherwise keep it busy for ever.
constexpr int kMaxCallRounds = 16;

// Rounds down rather than toward zero, so time played backwards wraps too: 2.25 gives 0.25 and
// -0.25 gives 0.75.
float Fraction(float x) { return x - std::floor(x); }

const char* NameOf(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "Float";
    case AnimatorParameterType::Int:
      return "Int";
    case AnimatorParameterType::Bool:
      return "Bool";
    case AnimatorParameterType::Trigger:
      return "Trigger";
  }
  return "?";
}

}  // namespace

int Animator::StringToHash(std::string_view name) { return NameHash(name); }

bool AnimatorStateInfo::IsName(std::string_view name) const {
  const int hash = Animator::StringToHash(name);
  // A default-made info, as returned for a missing layer, has hash 0; the first test keeps it from
  // matching any name.
  return shortNameHash != 0 && (hash == shortNameHash || hash == fullPathHash);
}

void Animator::Describe(TypeBuilder<Animator>& type) {
  type.Named("Engine.Animator")
      .Base<Component>()
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("updateMode", &Animator::updateMode)
      .Field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

// Binding ----------------------------------------------------------------------------------------

void Animator::SetController(Ref<RuntimeAnimatorController> newController) {
  controller = newController;
  // Callbacks run while Evaluate walks `layers`, which Bind would clear under it. Outside a frame,
  // clearing `bound` is enough: the next EnsureBound binds, even when the same controller was set
  // again.
  if (evaluating)
    rebindPending = true;
  else
    bound = false;
}

// Unlike SetController, binds at once when no frame is being evaluated.
void Animator::Rebind() {
  if (evaluating)
    rebindPending = true;
  else
    Bind();
}

void Animator::EnsureBound() {
  // A callback that reads a parameter or calls Play during a frame must work on the layers in use,
  // even with a rebind pending.
  if (evaluating) return;
  const RuntimeAnimatorController* runtime = controller.Get();
  const AnimatorController* definition = runtime ? runtime->Definition() : nullptr;
  const ObjectId id = definition ? definition->Id() : ObjectId{};
  // The ids compared are those of the definition, not of the runtime controller. Replacing the
  // `controller` field with another one that shares the definition keeps playback going, and
  // ClipOf picks up the new clips.
  if (!bound || rebindPending || !(id == boundDefinition)) Bind();
}

// Rebuilds everything derived from the controller. Indices and pointers into `layers` and
// `parameters` are void afterwards, and ids already warned about may be logged again.
void Animator::Bind() {
  // Set even when there is no controller: the empty id then matches in EnsureBound, so an animator
  // without one does not bind again on each call.
  bound = true;
  rebindPending = false;
  layers.clear();
  parameters.clear();
  pending.clear();
  warnedIds.clear();
  bindings.Clear();
  const RuntimeAnimatorController* runtime = controller.Get();
  const AnimatorController* definition = runtime ? runtime->Definition() : nullptr;
  boundDefinition = definition ? definition->Id() : ObjectId{};
  if (!definition) return;

  if (const std::string fault = definition->Validate(); !fault.empty())
    Engine::Current().Logger().Warning(
        fmt::format("controller '{}': {}; that part is left out", definition->Name(), fault),
        LogName());
  // Parameters come before layers because BindTransition turns parameter names into indices into
  // this list.
  for (const AnimatorControllerParameter& source : definition->parameters) {
    float value = 0;
    switch (source.type) {
      case AnimatorParameterType::Float:
        value = source.defaultFloat;
        break;
      case AnimatorParameterType::Int:
        value = static_cast<float>(source.defaultInt);
        break;
      case AnimatorParameterType::Bool:
        value = source.defaultBool ? 1.0f : 0.0f;
        break;
      // A trigger starts unset, with the 0 from above.
      case AnimatorParameterType::Trigger:
        break;
    }
    parameters.push_back({StringToHash(source.name), source.name, source.type, value, value});
  }
  for (const AnimatorControllerLayer& source : definition->layers) BindLayer(*definition, source);
  ResetPlayback();
}

void Animator::BindLayer(const AnimatorController& definition,
                         const AnimatorControllerLayer& source) {
  Layer& layer = layers.emplace_back();
  layer.name = source.name;
  layer.weight = source.weight;
  layer.defaultState = source.DefaultStateIndex();
  // Without a valid default the first state serves. A layer with no states keeps a negative
  // default, and AdvanceLayer and WritePose then pass over it. This must be settled before
  // transitions are bound, since exits copy it as their target.
  if (layer.defaultState < 0 && !source.states.empty()) layer.defaultState = 0;
  TypeRegistry& types = Engine::Current().Types();
  // One bound state is made per source state, in the same order, so an index from FindState is
  // also valid in `layer.states`.
  for (const AnimatorState& state : source.states) {
    BoundState& bound = layer.states.emplace_back();
    bound.shortNameHash = StringToHash(state.name);
    // The same "Layer.State" form that Play and HasState accept, which tells apart states of one
    // name in different layers.
    bound.fullPathHash = StringToHash(source.name + "." + state.name);
    bound.clip = state.clip;
    bound.speed = state.speed;
    bound.loop = state.loop;
    for (const AnimatorStateTransition& transition : state.transitions)
      if (std::optional<BoundTransition> made = BindTransition(source, layer, transition))
        bound.transitions.push_back(std::move(*made));
    for (const std::shared_ptr<StateMachineBehaviour>& behaviour : state.behaviours) {
      if (!behaviour) continue;
      // A behaviour that cannot be copied is logged and left out; the state and its other
      // behaviours are still bound.
      try {
        bound.behaviours.push_back(CopyBehaviour(*behaviour, types));
      } catch (const std::exception& error) {
        Engine::Current().Logger().Error(fmt::format("controller '{}', state '{}': {}",
                                                     definition.Name(), state.name, error.what()),
                                         LogName());
      }
    }
  }
  for (const AnimatorStateTransition& transition : source.anyStateTransitions)
    if (std::optional<BoundTransition> made = BindTransition(source, layer, transition))
      layer.anyState.push_back(std::move(*made));
}

std::optional<Animator::BoundTransition> Animator::BindTransition(
    const AnimatorControllerLayer& source, const Layer& layer,
    const AnimatorStateTransition& transition) const {
  BoundTransition bound;
  bound.target = transition.isExit ? layer.defaultState : source.FindState(transition.to);
  // Dropping a transition without a target here lets StartTransition and SwitchTo index states
  // without a check.
  if (bound.target < 0) return std::nullopt;
  for (const AnimatorCondition& condition : transition.conditions) {
    const int id = StringToHash(condition.parameter);
    // An unknown parameter keeps -1. The transition is still bound, but Holds rejects it each
    // time, so it never fires.
    int index = -1;
    for (size_t i = 0; i < parameters.size(); ++i)
      if (parameters[i].id == id) index = static_cast<int>(i);
    bound.conditions.push_back({index, condition.mode, condition.threshold});
  }
  bound.hasExitTime = transition.hasExitTime;
  bound.exitTime = transition.exitTime;
  bound.duration = transition.duration;
  bound.offset = transition.offset;
  bound.canTransitionToSelf = transition.canTransitionToSelf;
  return bound;
}

// Returns to the default states and parameter values but keeps the bound layers, their weights and
// the resolved channels. The states left get no Exit call; only the Enter of each default state is
// queued.
void Animator::ResetPlayback() {
  // Dispatch may be walking calls it has already taken out of `pending`, which the clear below
  // cannot reach. The changed epoch makes it drop them.
  ++playbackEpoch;
  pending.clear();
  for (Parameter& parameter : parameters) parameter.value = parameter.defaultValue;
  for (size_t i = 0; i < layers.size(); ++i) {
    Layer& layer = layers[i];
    layer.current = layer.defaultState;
    layer.time = 0;
    layer.next = layer.left = -1;
    layer.nextTime = layer.fadeElapsed = layer.fadeDuration = 0;
    if (layer.current >= 0) Queue(StateCall::Enter, static_cast<int>(i), layer.current, 0);
  }
}

void Animator::OnEnable() { AnimatorSystem::Of(Engine::Current()).Add(*this); }

void Animator::OnDisable() {
  AnimatorSystem::Of(Engine::Current()).Remove(*this);
  // When nothing is bound there is nothing to reset: the next Bind does it, whatever
  // `keepStateOnDisable` says.
  if (bound && !keepStateOnDisable) ResetPlayback();
}

// A frame ----------------------------------------------------------------------------------------

void Animator::Evaluate(float deltaTime) {
  EnsureBound();
  if (layers.empty()) return;
  // A scope guard, so that the flag is also cleared when something below throws; left set, it
  // would block binding from then on.
  struct Evaluating {
    Animator& animator;
    explicit Evaluating(Animator& a) : animator(a) { animator.evaluating = true; }
    ~Evaluating() { animator.evaluating = false; }
  };
  {
    Evaluating scope(*this);
    // Run before advancing, so that a state's Enter precedes its first Update and parameters set
    // in Enter count for this frame's transitions.
    Dispatch();  // what Play and binding queued since the last frame
    const float scaled = deltaTime * speed;
    for (size_t i = 0; i < layers.size(); ++i) AdvanceLayer(static_cast<int>(i), scaled);
    Dispatch();
    if (IsActiveAndEnabled()) WritePose();
  }
  // Outside the scope above, when nothing refers to `layers` any more. The Enter calls queued by
  // this bind wait for the next frame.
  if (rebindPending) Bind();
}

// Moves one layer's clocks, queues its Update calls, and then either finishes a running cross-fade
// or looks for a transition. A frame that ends a fade tests none; the new current state gets its
// first test in the next frame.
void Animator::AdvanceLayer(int index, float deltaTime) {
  Layer& layer = layers[static_cast<size_t>(index)];
  if (layer.current < 0) return;
  const BoundState& state = layer.states[static_cast<size_t>(layer.current)];
  const float before = layer.time;
  // Times are in passes of the clip: 0.5 s at speed 1 in a 2 s clip adds 0.25. LengthOf never
  // returns 0, so the division holds without a clip.
  layer.time += deltaTime * state.speed / LengthOf(ClipOf(state).Get());
  if (layer.next >= 0) {
    const BoundState& next = layer.states[static_cast<size_t>(layer.next)];
    layer.nextTime += deltaTime * next.speed / LengthOf(ClipOf(next).Get());
    // The fade runs in seconds, independent of the states' speeds. The absolute value lets it
    // finish when the animator's `speed` is negative.
    layer.fadeElapsed += std::abs(deltaTime);
  }
  // Queued before any switch below, so a state that is left gets its last Update before its Exit.
  Queue(StateCall::Update, index, layer.current, layer.time);
  if (layer.next >= 0) Queue(StateCall::Update, index, layer.next, layer.nextTime);

  if (layer.next >= 0) {
    if (layer.fadeElapsed >= layer.fadeDuration) {
      Queue(StateCall::Exit, index, layer.current, layer.time);
      // The state faded to becomes current and keeps its clock. Its Enter was queued when the fade
      // began, so none is queued here.
      layer.current = std::exchange(layer.next, -1);
      layer.time = layer.nextTime;
      layer.nextTime = layer.fadeElapsed = layer.fadeDuration = 0;
    }
  } else if (const BoundTransition* transition = FindTransition(layer, before)) {
    StartTransition(index, *transition);
  }
}

// Returns the first transition that may fire, the state's own before the layer's any-state ones,
// or null. `before` is the layer's time ahead of this frame's step. The pointer leads into the
// layer and lasts until the next Bind.
const Animator::BoundTransition* Animator::FindTransition(const Layer& layer, float before) const {
  const BoundState& state = layer.states[static_cast<size_t>(layer.current)];
  const bool loops = LoopsIn(state, ClipOf(state).Get());
  // In a looping state an exit time below 1 comes back in every loop; otherwise, once reached,
  // it stays reached.
  auto reached = [&](const BoundTransition& transition) {
    if (!transition.hasExitTime) return true;
    if (!loops || transition.exitTime >= 1) return layer.time >= transition.exitTime;
    // The second test catches an exit point skipped by a step across the loop's end. With exit
    // time 0.9 and a step from 0.8 to 1.05, the fraction is only 0.05, but the whole part grew
    // from 0 to 1.
    return Fraction(layer.time) >= transition.exitTime ||
           std::floor(layer.time) > std::floor(before);
  };
  for (const BoundTransition& transition : state.transitions)
    if (reached(transition) && Holds(transition)) return &transition;
  for (const BoundTransition& transition : layer.anyState)
    if ((transition.target != layer.current || transition.canTransitionToSelf) &&
        reached(transition) && Holds(transition))
      return &transition;
  return nullptr;
}

// All conditions must hold. With none the result is true, so a transition that has no exit time
// either fires at its first test.
bool Animator::Holds(const BoundTransition& transition) const {
  for (const BoundCondition& condition : transition.conditions) {
    if (condition.parameter < 0) return false;
    const float value = parameters[static_cast<size_t>(condition.parameter)].value;
    bool holds = false;
    switch (condition.mode) {
      case AnimatorConditionMode::If:
        holds = value != 0;
        break;
      case AnimatorConditionMode::IfNot:
        holds = value == 0;
        break;
      case AnimatorConditionMode::Greater:
        holds = value > condition.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = value < condition.threshold;
        break;
      case AnimatorConditionMode::Equals:
        holds = value == condition.threshold;
        break;
      case AnimatorConditionMode::NotEquals:
        holds = value != condition.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::StartTransition(int index, const BoundTransition& transition) {
  // Holds has already rejected indices of -1, so they need no check here. Triggers are cleared at
  // once and layers advance in order, so a later layer testing the same trigger this frame finds
  // it unset.
  for (const BoundCondition& condition : transition.conditions) {
    Parameter& parameter = parameters[static_cast<size_t>(condition.parameter)];
    if (parameter.type == AnimatorParameterType::Trigger) parameter.value = 0;
  }
  // Handling zero here also means a cross-fade has a positive duration, which FadeOf divides by.
  if (transition.duration <= 0) {
    SwitchTo(index, transition.target, transition.offset);
    return;
  }
  Layer& layer = layers[static_cast<size_t>(index)];
  // `current` stays the old state until AdvanceLayer sees the fade through. The new clock starts
  // at the offset, which is in passes, not seconds.
  layer.next = transition.target;
  layer.nextTime = transition.offset;
  layer.fadeElapsed = 0;
  layer.fadeDuration = transition.duration;
  Queue(StateCall::Enter, index, layer.next, layer.nextTime);
}

void Animator::SwitchTo(int index, int state, float normalizedTime) {
  Layer& layer = layers[static_cast<size_t>(index)];
  // The state faded to had its Enter when the fade began, so it needs an Exit as well, although it
  // never became current.
  if (layer.next >= 0) Queue(StateCall::Exit, index, layer.next, layer.nextTime);
  if (layer.current >= 0) Queue(StateCall::Exit, index, layer.current, layer.time);
  // Remembered for WritePose, which samples this state once more at the time it was left and then
  // forgets it.
  layer.left = layer.current;
  layer.leftTime = layer.time;
  layer.current = state;
  layer.time = normalizedTime;
  layer.next = -1;
  layer.nextTime = layer.fadeElapsed = layer.fadeDuration = 0;
  Queue(StateCall::Enter, index, state, normalizedTime);
}

void Animator::Queue(StateCall call, int layer, int state, float time) {
  const Layer& at = layers[static_cast<size_t>(layer)];
  if (at.states[static_cast<size_t>(state)].behaviours.empty()) return;
  // The info is taken now, so a callback sees the time at which its event happened, even if the
  // layer has moved on when it runs.
  pending.push_back({call, layer, state, InfoOf(at, state, time)});
}

// Runs queued calls in rounds. A callback that calls Play queues new calls for the next round: if
// A's Enter plays B, round 0 runs A's Enter and round 1 runs A's Exit and B's Enter. Once the
// animator is inactive no new round starts, and what is queued stays there.
void Animator::Dispatch() {
  Log& log = Engine::Current().Logger();
  for (int round = 0; !pending.empty() && IsActiveAndEnabled(); ++round) {
    // Rounds 0 to 15 run; calls still queued after those are dropped.
    if (round == kMaxCallRounds) {
      log.Error("state behaviours keep switching states within one frame; the rest is dropped",
                LogName());
      pending.clear();
      return;
    }
    std::vector<PendingCall> calls;
    // Taken out whole, because callbacks may add to `pending` while this list is walked.
    calls.swap(pending);
    const uint32_t epoch = playbackEpoch;
    for (const PendingCall& call : calls) {
      if (epoch != playbackEpoch) break;  // a callback restarted the animator
      if (static_cast<size_t>(call.layer) >= layers.size()) continue;
      const Layer& layer = layers[static_cast<size_t>(call.layer)];
      if (static_cast<size_t>(call.state) >= layer.states.size()) continue;
      // A copy, so that a behaviour that rebinds the animator does not free itself.
      const auto behaviours = layer.states[static_cast<size_t>(call.state)].behaviours;
      for (const std::shared_ptr<StateMachineBehaviour>& behaviour : behaviours) {
        const char* what = call.call == StateCall::Enter    ? "OnStateEnter"
                           : call.call == StateCall::Update ? "OnStateUpdate"
                                                            : "OnStateExit";
        // Caught per behaviour, so that one that throws stops neither the others nor the frame.
        try {
          switch (call.call) {
            case StateCall::Enter:
              behaviour->OnStateEnter(*this, call.info, call.layer);
              break;
            case StateCall::Update:
              behaviour->OnStateUpdate(*this, call.info, call.layer);
              break;
            case StateCall::Exit:
              behaviour->OnStateExit(*this, call.info, call.layer);
              break;
          }
        } catch (const std::exception& error) {
          log.Error(fmt::format("{} failed: {}", what, error.what()), LogName());
        } catch (...) {
          log.Error(fmt::format("{} failed", what), LogName());
        }
      }
    }
  }
}

// Works in two passes. The first turns each layer into at most two playing parts and one left part
// and resolves their channels; the second samples, blends and stacks the layers from the bottom
// up. Each value array has a matching array of flags, since 0 is itself a valid value.
void Animator::WritePose() {
  struct Part {
    const AnimationClip* clip = nullptr;
    float time = 0;  ///< Normalised.
    bool loops = false;
    float weight = 0;
  };
  struct LayerParts {
    std::array<Part, 2> playing;  ///< The current state, and the one faded to,
    size_t playingCount = 0;      ///< when there is one.
    std::optional<Part> left;     ///< A state left at once this frame.
    std::span<const Part> Playing() const { return {playing.data(), playingCount}; }
  };
  const SceneObject& root = Owner();
  Log& log = Engine::Current().Logger();
  auto part = [&](const Layer& layer, int stateIndex, float time, float weight) {
    const BoundState& state = layer.states[static_cast<size_t>(stateIndex)];
    const AnimationClip* clip = ClipOf(state).Get();
    // Called here only to have the clip's channels registered; the second pass asks for them
    // again.
    if (clip) bindings.ChannelsOf(*clip, root, log, *this);
    return Part{clip, time, LoopsIn(state, clip), weight};
  };

  // Every clip's channels are resolved first, so that the channel count is final.
  // Few animators have more than a handful of layers: those go on the stack.
  constexpr size_t kStackLayers = 8;
  std::array<LayerParts, kStackLayers> stackLayers;
  std::vector<LayerParts> heapLayers(layers.size() > kStackLayers ? layers.size() : 0);
  const std::span<LayerParts> byLayer =
      heapLayers.empty() ? std::span<LayerParts>(stackLayers.data(), layers.size())
                         : std::span<LayerParts>(heapLayers);
  for (size_t i = 0; i < layers.size(); ++i) {
    Layer& layer = layers[i];
    if (layer.left >= 0 && static_cast<size_t>(layer.left) < layer.states.size())
      byLayer[i].left = part(layer, layer.left, layer.leftTime, 1);
    // Cleared even where the layer's weight is 0 and its pose is skipped later, so an old state
    // cannot reappear in a later frame.
    layer.left = -1;
    if (layer.current < 0) continue;
    const float fade = FadeOf(layer);
    LayerParts& parts = byLayer[i];
    // The two weights add up to 1. Without a fade the current state has all of it.
    parts.playing[parts.playingCount++] = part(layer, layer.current, layer.time, 1 - fade);
    if (layer.next >= 0)
      parts.playing[parts.playingCount++] = part(layer, layer.next, layer.nextTime, fade);
  }

  const size_t count = bindings.Count();
  // Fills the shared `sample` and `sampled`, overwriting the last result, so callers must use or
  // copy it before the next call. Without a clip no channel is marked.
  auto sampleOf = [&](const Part& from) {
    sample.assign(count, 0);
    sampled.assign(count, 0);
    if (!from.clip) return;
    const float length = std::max(from.clip->length, 0.0f);
    const float at =
        (from.loops ? Fraction(from.time) : std::clamp(from.time, 0.0f, 1.0f)) * length;
    const std::span<const int> channels = bindings.ChannelsOf(*from.clip, root, log, *this);
    for (size_t b = 0; b < channels.size(); ++b)
      if (channels[b] >= 0) {
        sample[static_cast<size_t>(channels[b])] = from.clip->bindings[b].curve.Evaluate(at);
        sampled[static_cast<size_t>(channels[b])] = 1;
      }
  };

  pose.assign(count, 0);
  posed.assign(count, 0);
  for (size_t i = 0; i < layers.size(); ++i) {
    const LayerParts& parts = byLayer[i];
    if (parts.playingCount == 0) continue;
    // The bottom layer has full weight, whatever its own says: nothing lies below it to blend
    // with.
    const float layerWeight = i == 0 ? 1.0f : std::clamp(layers[i].weight, 0.0f, 1.0f);
    if (layerWeight <= 0) continue;
    layerPose.assign(count, 0);
    layerPosed.assign(count, 0);
    // A state left at once keeps its last pose where the new state poses nothing, so that a clip
    // that ends by its exit time lands on its end.
    if (parts.left) {
      sampleOf(*parts.left);
      layerPose = sample;
      layerPosed = sampled;
    }
    // Each playing state gives its share of every channel that one of them animates: its clip's
    // value, or the channel's rest value where its clip does not animate it.
    statePose.assign(count, 0);
    statePosed.assign(count, 0);
    // Both states' channels are marked before any share is added, so that each part knows the
    // channels for which it must supply a rest value.
    for (const Part& playing : parts.Playing())
      if (playing.clip)
        for (int channel : bindings.ChannelsOf(*playing.clip, root, log, *this))
          if (channel >= 0) statePosed[static_cast<size_t>(channel)] = 1;
    for (const Part& playing : parts.Playing()) {
      sampleOf(playing);
      for (size_t c = 0; c < count; ++c)
        if (statePosed[c])
          statePose[c] +=
              playing.weight * (sampled[c] ? sample[c] : bindings.Rest(static_cast<int>(c)));
    }
    for (size_t c = 0; c < count; ++c) {
      // The playing states win over the pose of the state left.
      if (statePosed[c]) {
        layerPose[c] = statePose[c];
        layerPosed[c] = 1;
      }
      if (!layerPosed[c]) continue;
      const float below = posed[c] ? pose[c] : bindings.Rest(static_cast<int>(c));
      // From 2 below toward 6 in this layer at weight 0.25 gives 3. A channel that no lower layer
      // posed blends from its rest value.
      pose[c] = below + (layerPose[c] - below) * layerWeight;
      posed[c] = 1;
    }
  }
  bindings.Write(pose, posed);
}

// For example, 0.1 s into a 0.4 s fade gives 0.25.
float Animator::FadeOf(const Layer& layer) {
  return layer.next >= 0 ? std::clamp(layer.fadeElapsed / layer.fadeDuration, 0.0f, 1.0f) : 0;
}

// Playback control -------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  PlayHash(StringToHash(stateName), layer, normalizedTime, stateName);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  PlayHash(stateHash, layer, normalizedTime, {});
}

// Takes the first match in layer and state order. The switch is immediate but its callbacks are
// only queued. A layer index past the end matches nothing and ends in the warning. `name` is empty
// when the caller gave only an id, which is then logged instead.
void Animator::PlayHash(int hash, int layer, float normalizedTime, std::string_view name) {
  EnsureBound();
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layer >= 0 && static_cast<size_t>(layer) != i) continue;
    const std::vector<BoundState>& states = layers[i].states;
    for (size_t s = 0; s < states.size(); ++s)
      if (states[s].shortNameHash == hash || states[s].fullPathHash == hash) {
        SwitchTo(static_cast<int>(i), static_cast<int>(s), normalizedTime);
        return;
      }
  }
  if (warnedIds.insert(hash).second) {
    const std::string what =
        name.empty() ? fmt::format("of id {}", hash) : fmt::format("'{}'", name);
    Engine::Current().Logger().Warning(
        layer >= 0 ? fmt::format("layer {} has no state {} to play", layer, what)
                   : fmt::format("no layer has a state {} to play", what),
        LogName());
  }
}

// The result points into `parameters`, so it must not be kept across a Bind. Types are not
// converted: asking for a float where the controller has an int gives null, so a setter does
// nothing and a getter returns 0.
Animator::Parameter* Animator::FindParameter(int id, AnimatorParameterType wanted,
                                             std::string_view name) {
  EnsureBound();
  for (Parameter& parameter : parameters) {
    if (parameter.id != id) continue;
    // One way only: a trigger can be read and set as a bool, but a bool cannot be used as a
    // trigger.
    const bool boolish =
        wanted == AnimatorParameterType::Bool && parameter.type == AnimatorParameterType::Trigger;
    if (parameter.type == wanted || boolish) return &parameter;
    if (warnedIds.insert(id).second)
      Engine::Current().Logger().Warning(
          fmt::format("parameter '{}' is a {}, not a {}", parameter.name, NameOf(parameter.type),
                      NameOf(wanted)),
          LogName());
    return nullptr;
  }
  if (warnedIds.insert(id).second) {
    const std::string what = name.empty() ? fmt::format("of id {}", id) : fmt::format("'{}'", name);
    Engine::Current().Logger().Warning(
        fmt::format("the controller has no parameter {}; it is ignored", what), LogName());
  }
  return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* found = FindParameter(StringToHash(name), AnimatorParameterType::Float, name))
    found->value = value;
}
void Animator::SetFloat(int id, float value) {
  if (Parameter* found = FindParameter(id, AnimatorParameterType::Float)) found->value = value;
}
// Stored as a float, so a large value may be rounded: 16777217 becomes 16777216.
void Animator::SetInteger(std::string_view name, int value) {
  if (Parameter* found = FindParameter(StringToHash(name), AnimatorParameterType::Int, name))
    found->value = static_cast<float>(value);
}
void Animator::SetInteger(int id, int value) {
  if (Parameter* found = FindParameter(id, AnimatorParameterType::Int))
    found->value = static_cast<float>(value);
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* found = FindParameter(StringToHash(name), AnimatorParameterType::Bool, name))
    found->value = value ? 1.0f : 0.0f;
}
void Animator::SetBool(int id, bool value) {
  if (Parameter* found = FindParameter(id, AnimatorParameterType::Bool))
    found->value = value ? 1.0f : 0.0f;
}
// The value stays 1 until StartTransition clears it; setting it again before then adds nothing.
void Animator::SetTrigger(std::string_view name) {
  if (Parameter* found = FindParameter(StringToHash(name), AnimatorParameterType::Trigger, name))
    found->value = 1;
}
void Animator::SetTrigger(int id) {
  if (Parameter* found = FindParameter(id, AnimatorParameterType::Trigger)) found->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* found = FindParameter(StringToHash(name), AnimatorParameterType::Trigger, name))
    found->value = 0;
}
void Animator::ResetTrigger(int id) {
  if (Parameter* found = FindParameter(id, AnimatorParameterType::Trigger)) found->value = 0;
}
float Animator::GetFloat(std::string_view name) {
  const Parameter* found = FindParameter(StringToHash(name), AnimatorParameterType::Float, name);
  return found ? found->value : 0;
}
float Animator::GetFloat(int id) {
  const Parameter* found = FindParameter(id, AnimatorParameterType::Float);
  return found ? found->value : 0;
}
int Animator::GetInteger(std::string_view name) {
  const Parameter* found = FindParameter(StringToHash(name), AnimatorParameterType::Int, name);
  return found ? static_cast<int>(found->value) : 0;
}
int Animator::GetInteger(int id) {
  const Parameter* found = FindParameter(id, AnimatorParameterType::Int);
  return found ? static_cast<int>(found->value) : 0;
}
bool Animator::GetBool(std::string_view name) {
  const Parameter* found = FindParameter(StringToHash(name), AnimatorParameterType::Bool, name);
  return found && found->value != 0;
}
bool Animator::GetBool(int id) {
  const Parameter* found = FindParameter(id, AnimatorParameterType::Bool);
  return found && found->value != 0;
}

// Queries ----------------------------------------------------------------------------------------

Animator::Layer* Animator::FindLayer(int index) {
  EnsureBound();
  return index >= 0 && static_cast<size_t>(index) < layers.size()
             ? &layers[static_cast<size_t>(index)]
             : nullptr;
}

// Looked up at each use rather than stored when binding, so a changed clip override takes effect
// without a rebind.
Ref<AnimationClip> Animator::ClipOf(const BoundState& state) const {
  const RuntimeAnimatorController* runtime = controller.Get();
  return runtime ? runtime->ClipFor(state.clip) : state.clip;
}

// A state without a clip, or with one of no length, counts as 1 s long. Its clock still runs, so
// exit times work there too.
float Animator::LengthOf(const AnimationClip* clip) {
  return clip && clip->length > 0 ? clip->length : 1.0f;
}

// The state's own setting wins over the clip's; with neither, the state does not loop.
bool Animator::LoopsIn(const BoundState& state, const AnimationClip* clip) const {
  return state.loop.value_or(clip && clip->loop);
}

// Takes the state and time as arguments because it also describes states other than the current
// one, such as the target of a fade.
AnimatorStateInfo Animator::InfoOf(const Layer& layer, int state, float time) const {
  const BoundState& bound = layer.states[static_cast<size_t>(state)];
  const Ref<AnimationClip> clip = ClipOf(bound);
  AnimatorStateInfo info;
  info.shortNameHash = bound.shortNameHash;
  info.fullPathHash = bound.fullPathHash;
  info.normalizedTime = time;
  info.length = LengthOf(clip.Get());
  info.speed = bound.speed;
  info.loop = LoopsIn(bound, clip.Get());
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  const Layer* found = FindLayer(layer);
  if (!found || found->current < 0) return {};
  return InfoOf(*found, found->current, found->time);
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) {
  const Layer* found = FindLayer(layer);
  if (!found || found->current < 0) return {};
  const Ref<AnimationClip> clip = ClipOf(found->states[static_cast<size_t>(found->current)]);
  if (!clip) return {};
  // The weight covers the cross-fade only, not the layer's weight: a fade at 0.25 gives 0.75.
  return {{clip, 1 - FadeOf(*found)}};
}

bool Animator::IsInTransition(int layer) {
  const Layer* found = FindLayer(layer);
  return found && found->next >= 0;
}

bool Animator::HasState(int layer, int stateHash) {
  const Layer* found = FindLayer(layer);
  if (!found) return false;
  return std::any_of(found->states.begin(), found->states.end(), [&](const BoundState& state) {
    return state.shortNameHash == stateHash || state.fullPathHash == stateHash;
  });
}

int Animator::LayerCount() {
  EnsureBound();
  return static_cast<int>(layers.size());
}

std::string Animator::GetLayerName(int layer) {
  const Layer* found = FindLayer(layer);
  return found ? found->name : std::string();
}

// Of layers that share a name, the first is found.
int Animator::GetLayerIndex(std::string_view layerName) {
  EnsureBound();
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) {
  const Layer* found = FindLayer(layer);
  return found ? found->weight : 0;
}

// Stored as given and limited to 0 to 1 only in WritePose, so GetLayerWeight returns the raw
// number. It survives disabling, but a Bind restores the controller's weight.
void Animator::SetLayerWeight(int layer, float weight) {
  if (Layer* found = FindLayer(layer)) found->weight = weight;
}

}  // namespace cf
