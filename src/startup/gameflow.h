#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/bound_event.h"
#include "startup/game_flow_graph.h"
#include "toolkit/singletons.h"

namespace cf {

/// Scene data of one state of the flow: which state, and what entering and leaving it run. In a
/// scene: {"state": 2, "onEnable": [{"target": "Managers", "component": "Game.LevelManager",
/// "method": "StartEruption"}], "onDisable": [...]}.
struct GameStateData {
  static void Describe(TypeBuilder<GameStateData>& type);
  GameStateData() = default;
  explicit GameStateData(int stateId) : state(stateId) {}
  /// A copy calls the same bound methods; listeners that code added stay with the original.
  GameStateData(const GameStateData& other);
  GameStateData& operator=(const GameStateData& other);

  std::string name;          ///< The state's name, for readers; "EmptyState" without a state.
  std::optional<int> state;  ///< The state's id in the graph.
  BoundEvent<> onEnable;
  BoundEvent<> onDisable;
};

/// Raised on every change of flow state, with the new and the previous state.
class GameFlowEvents {
 public:
  using Handler = void(const GameState& current, const GameState& previous);

  /// Subscribes, first removing the same subscription, so that it is never there twice.
  template <class O, class C>
  static void AddOnGameStateChanged(O* owner,
                                    void (C::*method)(const GameState&, const GameState&)) {
    Changed().AddOnce(owner, method);
  }
  template <class O, class F>
  static void AddOnGameStateChanged(O* owner, F&& handler) {
    Changed().Add(owner, std::forward<F>(handler));
  }
  template <class O, class C>
  static void RemoveOnGameStateChanged(O* owner,
                                       void (C::*method)(const GameState&, const GameState&)) {
    Changed().Remove(owner, method);
  }
  static void RemoveOnGameStateChanged(const void* owner) { Changed().RemoveAll(owner); }
  static void TriggerOnGameStateChangedEvent(const GameState& current, const GameState& previous);

 private:
  struct Slot {
    Event<const GameState&, const GameState&> changed;
  };
  static Event<const GameState&, const GameState&>& Changed() {
    return Engine::Current().Static<Slot>().changed;
  }
};

/// The state machine that drives the game's screens. Its states and transitions come from a
/// GameFlowGraph; game code and buttons set its typed parameters, and at the end of a frame in
/// which one was set it follows every transition whose conditions hold. Reached as
/// `GameFlow::Instance()`. Main thread only.
class GameFlow final : public EngineSingleton<GameFlow> {
 public:
  static void Describe(TypeBuilder<GameFlow>& type);

  Ref<GameFlowGraph> Graph() const { return graph; }
  void SetGraph(Ref<GameFlowGraph> flowGraph) { graph = flowGraph; }
  /// The state entered at start; the graph's entry unless set before the flow is created.
  std::optional<int> EntryState() const { return entryState; }
  void SetEntryState(std::optional<int> stateId) { entryState = stateId; }
  const GameState* CurrentState() const;
  const GameState* PreviousState() const;
  std::span<const GameFlowParameter> Parameters() const { return parameters; }
  std::vector<GameStateData>& StateData() { return states; }

  // Parameters, by name (the first of that type and name) or by id. A setter marks the flow for
  // evaluation at the end of the frame, even when the value does not change; a missing
  // parameter gives a warning and changes nothing.
  float GetFloat(std::string_view name);
  float GetFloat(int32_t id);
  int GetInt(std::string_view name);
  int GetInt(int32_t id);
  /// Only a Bool parameter: a Trigger's state cannot be read.
  bool GetBool(std::string_view name);
  bool GetBool(int32_t id);
  void SetFloat(std::string_view name, float value);
  void SetFloat(int32_t id, float value);
  void SetInt(std::string_view name, int value);
  void SetInt(int32_t id, int value);
  void SetBool(std::string_view name, bool value);
  void SetBool(int32_t id, bool value);
  void SetTrigger(std::string_view name);
  void SetTrigger(int32_t id);
  /// Clears a Trigger without marking an evaluation.
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int32_t id);
  /// The id of the first parameter of any type with that name; -1 with an error if none.
  int32_t GetParameterId(std::string_view name);

  /// Moves to `stateId` through a transition of the current state, ignoring its conditions and
  /// consuming no trigger. Returns whether the state changed; errors are logged.
  bool SetState(int stateId);
  bool SetState(const GameState* state);

  /// Code listeners on a state's enter and leave events; an id of no state is logged.
  template <class O, class F>
  void AddOnEnableStateListener(int stateId, O* owner, F&& action) {
    if (const GameState* state = StateForListener(stateId, "AddOnEnableStateListener"))
      state->OnEnable().Add(owner, std::forward<F>(action));
  }
  void RemoveOnEnableStateListener(int stateId, const void* owner) {
    if (const GameState* state = StateForListener(stateId, "RemoveOnEnableStateListener"))
      state->OnEnable().RemoveAll(owner);
  }
  template <class O, class F>
  void AddOnDisableStateListener(int stateId, O* owner, F&& action) {
    if (const GameState* state = StateForListener(stateId, "AddOnDisableStateListener"))
      state->OnDisable().Add(owner, std::forward<F>(action));
  }
  void RemoveOnDisableStateListener(int stateId, const void* owner) {
    if (const GameState* state = StateForListener(stateId, "RemoveOnDisableStateListener"))
      state->OnDisable().RemoveAll(owner);
  }

  /// Drops every state data entry whose state is missing from the graph.
  void PruneGameStates();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateUpdate() override;
  void OnDestroy() override { EngineSingleton<GameFlow>::OnDestroy(); }

 private:
  GameFlowParameter* Find(std::string_view name, GameFlowParameterType type);
  GameFlowParameter* Find(int32_t id, GameFlowParameterType type);
  template <class Key>
  GameFlowParameter* FindOrWarn(Key key, GameFlowParameterType type, const char* operation);
  template <class Key, class V>
  V Read(Key key, GameFlowParameterType type, V GameFlowParameter::*value, const char* operation);
  template <class Key, class V>
  void Write(Key key, GameFlowParameterType type, V GameFlowParameter::*value, V to,
             const char* operation, bool evaluate);
  const GameState* StateForListener(int stateId, const char* operation);
  GameStateData* DataOf(int stateId);
  /// Follows every transition that fires, from the current state.
  void Evaluate();
  const GameState* NextState(const GameState& state);
  bool ShouldTrigger(const GameTransition& transition);
  void Switch(const GameState& next);

  Ref<GameFlowGraph> graph;
  std::vector<GameStateData> states;
  std::optional<int> entryState;
  std::vector<GameFlowParameter> parameters;  ///< The graph's, with their values of this run.
  std::optional<int> currentState;
  std::optional<int> previousState;
  std::unordered_map<int, size_t> stateDataById;      ///< State id to its data entry.
  std::unordered_map<int32_t, size_t> parameterById;  ///< Parameter id to its index.
  bool shouldCheckSetState = false;
};

}  // namespace cf
