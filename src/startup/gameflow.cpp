/*
 * Runs the game flow over a linked graph: it holds the current state, its own copy of the
 * parameters, and scene-bound events for states. Writing a parameter sets a flag, and the next
 * late update then follows transitions whose conditions hold until none fires. SetState is the
 * direct way, which switches at once along a transition without testing its conditions. Both ways
 * end in Switch, which raises the leave, enter and changed events in that order. OnCreate builds
 * the indexes that all lookups by id depend on.
 */
#include "startup/gameflow.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace cf {

namespace {

Log& Logger() { return Engine::Current().Logger(); }

const char* TypeWord(GameFlowParameterType type) {
  switch (type) {
    case GameFlowParameterType::Float:
      return "float";
    case GameFlowParameterType::Int:
      return "int";
    case GameFlowParameterType::Bool:
      return "bool";
    case GameFlowParameterType::Trigger:
      return "trigger";
  }
  // Reached for a value outside the enumeration, for instance one cast from a number.
  return "unknown";
}

/// The nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int RoundHalfToEven(float value) {
  // Floor, not truncation, keeps rest in the range from 0 up to 1 for negative values too.
  const double floor = std::floor(static_cast<double>(value));
  const double rest = static_cast<double>(value) - floor;
  const auto low = static_cast<int64_t>(floor);
  if (rest > 0.5) return static_cast<int>(low + 1);
  if (rest < 0.5) return static_cast<int>(low);
  // An exact half takes the even one of low and low + 1. For -2.5 the floor is -3 and rest 0.5; -3
  // is odd, so the result is -2.
  return static_cast<int>(low % 2 == 0 ? low : low + 1);
}

// One overload for names and one for ids, so that FindOrWarn can pass on whichever key it was
// given.
std::string FailureText(const char* operation, GameFlowParameterType type, std::string_view name) {
  return fmt::format("[GameFlow] {} failed, no {} parameter found with the name {}", operation,
                     TypeWord(type), name);
}

std::string FailureText(const char* operation, GameFlowParameterType type, int32_t id) {
  return fmt::format("[GameFlow] {} failed, no {} parameter found with the id {}", operation,
                     TypeWord(type), id);
}

}  // namespace

void GameStateData::Describe(TypeBuilder<GameStateData>& type) {
  type.Named("Drune.GameStateData")
      .Field("name", &GameStateData::name)
      .Field("state", &GameStateData::state)
      .Field("onEnable", &GameStateData::onEnable)
      .Field("onDisable", &GameStateData::onDisable);
}

// The members are default-made first and then filled by the assignment, which keeps the copying
// rules in one place.
GameStateData::GameStateData(const GameStateData& other) { *this = other; }

GameStateData& GameStateData::operator=(const GameStateData& other) {
  if (this == &other) return *this;
  name = other.name;
  state = other.state;
  CopyContext same;  // references stay as they are
  ValueCodec<BoundEvent<>>::Copy(onEnable, other.onEnable, same);
  ValueCodec<BoundEvent<>>::Copy(onDisable, other.onDisable, same);
  return *this;
}

void GameFlowEvents::TriggerOnGameStateChangedEvent(const GameState& current,
                                                    const GameState& previous) {
  auto& changed = Changed();
  if (changed.HasSubscribers()) changed.Raise(current, previous);
}

void GameFlow::Describe(TypeBuilder<GameFlow>& type) {
  type.Named("Drune.GameFlow")
      .Base<Component>()
      .Field("graph", &GameFlow::graph)
      .Field("states", &GameFlow::states)
      .Method("PruneGameStates", &GameFlow::PruneGameStates);
}

// Start ------------------------------------------------------------------------------------------

void GameFlow::OnCreate() {
  if (graph) {
    // Play changes this copy, so the asset keeps its authored values.
    parameters = graph->parameters;
    // An entry state set beforehand wins over the graph's own.
    if (!entryState) entryState = graph->entry;
  }
  for (size_t index = 0; index < states.size(); ++index) {
    GameStateData& data = states[index];
    const GameState* state = graph && data.state ? graph->FindState(*data.state) : nullptr;
    if (!state) {
      // The entry stays in the list, marked by this name, but is neither indexed nor subscribed.
      // PruneGameStates removes such entries.
      data.name = "EmptyState";
      Logger().Error(fmt::format("[GameFlow] Missing State in GameStateData index {}", index));
      continue;
    }
    data.name = state->name;
    if (!stateDataById.emplace(state->id, index).second)
      throw std::invalid_argument(
          fmt::format("two entries of the flow's state data name {}", state->ToString()));
    // The listeners capture the id and not a reference to data: pruning moves entries within the
    // vector, and DataOf finds the right one, or none, at the time of the event.
    const int id = state->id;
    state->OnEnable().Add(this, [this, id] {
      if (GameStateData* entry = DataOf(id)) entry->onEnable.Invoke();
    });
    state->OnDisable().Add(this, [this, id] {
      if (GameStateData* entry = DataOf(id)) entry->onDisable.Invoke();
    });
  }
  for (size_t index = 0; index < parameters.size(); ++index)
    if (!parameterById.emplace(parameters[index].id, index).second)
      throw std::invalid_argument(
          fmt::format("two flow parameters have the id of {}", parameters[index].ToString()));
  // These are the component's state entries, not the graph's. With none, no state becomes current,
  // and SetState and Evaluate log an error instead of moving.
  if (!states.empty()) currentState = previousState = entryState;
}

void GameFlow::OnFirstFrame() {
  // Nothing was raised in OnCreate, so listeners added before this frame still hear the entry
  // state being entered. The changed event is not raised for it.
  if (const GameState* current = CurrentState()) current->OnEnable().Raise();
}

// States -----------------------------------------------------------------------------------------

const GameState* GameFlow::CurrentState() const {
  return graph && currentState ? graph->FindState(*currentState) : nullptr;
}

const GameState* GameFlow::PreviousState() const {
  return graph && previousState ? graph->FindState(*previousState) : nullptr;
}

void GameFlow::Switch(const GameState& next) {
  // Callers must have checked that there is a current state. The reference leads into the graph,
  // so it stays usable after currentState moves on.
  const GameState& current = *CurrentState();
  previousState = current.id;
  // Leave listeners still see the old state as current, and previousState already names it too.
  current.OnDisable().Raise();
  currentState = next.id;
  // Enter listeners see the new state as current. The changed event follows once both sides have
  // been told.
  next.OnEnable().Raise();
  GameFlowEvents::TriggerOnGameStateChangedEvent(next, current);
}

bool GameFlow::SetState(const GameState* state) {
  if (!state) {
    Logger().Error("[GameFlow] SetState failed, provided state is null!");
    return false;
  }
  // Just the id counts, so the state passed in need not be the graph's own object.
  return SetState(state->id);
}

bool GameFlow::SetState(int stateId) {
  const GameState* current = CurrentState();
  if (!current) {
    Logger().Error("[GameFlow] SetState failed, _currentState is null!");
    return false;
  }
  // Takes the first outgoing transition that leads to the wanted state. Its conditions are not
  // tested and its triggers are not consumed.
  for (int transitionId : current->transitions) {
    const GameTransition* transition = graph->FindTransition(transitionId);
    const GameState* target = transition ? graph->Target(*transition) : nullptr;
    if (!target || target->id != stateId) continue;
    // Reached when the state lists a transition to itself; without one, the request ends in the
    // errors below.
    if (target == current) {
      Logger().Error("[GameFlow] SetState failed, already in state " + current->name + "!");
      return false;
    }
    Switch(*target);
    return true;
  }
  // Ids enter this index after the graph was found to have them, which is why FindState's result
  // is used unchecked. A state without an entry in the flow's state data gets the other message.
  if (stateDataById.contains(stateId))
    Logger().Error("[GameFlow] SetState failed, no transition found from states " + current->name +
                   " to " + graph->FindState(stateId)->name);
  else
    Logger().Error(fmt::format("[GameFlow] SetState failed, no state found for id {}", stateId));
  return false;
}

const GameState* GameFlow::StateForListener(int stateId, const char* operation) {
  // The state must have an entry in the flow's state data; being in the graph is not enough.
  if (!stateDataById.contains(stateId)) {
    Logger().Error(
        fmt::format("[GameFlow] {} failed, no state found for id {}", operation, stateId));
    return nullptr;
  }
  return graph->FindState(stateId);
}

void GameFlow::PruneGameStates() {
  // Entries left after this have a state id, which the rebuild below reads without a check.
  std::erase_if(states, [&](const GameStateData& data) {
    return !graph || !data.state || !graph->FindState(*data.state);
  });
  // Erasing shifts the positions of later entries, so the old index would point at wrong ones.
  stateDataById.clear();
  for (size_t index = 0; index < states.size(); ++index)
    stateDataById.emplace(*states[index].state, index);
}

GameStateData* GameFlow::DataOf(int stateId) {
  auto found = stateDataById.find(stateId);
  return found == stateDataById.end() ? nullptr : &states[found->second];
}

// Evaluation -------------------------------------------------------------------------------------

void GameFlow::OnLateUpdate() {
  if (!shouldCheckSetState) return;
  // Cleared before evaluating, so that a parameter written by a listener during Evaluate asks for
  // another pass in the next late update. Several writes between two updates share one pass.
  shouldCheckSetState = false;
  Evaluate();
}

void GameFlow::Evaluate() {
  // A graph whose transitions keep firing without consuming a trigger would never rest: no
  // evaluation that settles needs more steps than the graph has nodes.
  const size_t limit = graph ? graph->states.size() + graph->transitions.size() : 0;
  for (size_t fired = 0;; ++fired) {
    const GameState* current = CurrentState();
    if (!current) {
      Logger().Error("[GameFlow] SetState failed, _currentState is null!");
      return;
    }
    const GameState* next = NextState(*current);
    if (!next) return;
    // A transition back to the same state ends the pass without any events. NextState has already
    // consumed its triggers.
    if (next == current) {
      Logger().Error("[GameFlow] SetState failed, already in state " + current->name + "!");
      return;
    }
    // With 3 states and 4 transitions the limit is 7: seven switches are made and an eighth is
    // refused. A graph that settles after exactly seven has already returned above. The flow stays
    // in the state reached, and the next parameter write that asks for a check starts a new count.
    if (fired == limit) {
      Logger().Error(fmt::format(
          "[GameFlow] Stopped in state {} after {} transitions in one evaluation: the graph's "
          "transitions form a cycle that never rests; give one of them a trigger or a condition "
          "that turns false.",
          current->name, fired));
      return;
    }
    Switch(*next);
  }
}

const GameState* GameFlow::NextState(const GameState& state) {
  // The first transition that fires decides, so the order in the state matters. One without a
  // target gives null as well, and later transitions are not tried in its place.
  for (int transitionId : state.transitions) {
    const GameTransition* transition = graph->FindTransition(transitionId);
    if (!transition || !ShouldTrigger(*transition)) continue;
    const GameState* target = graph->Target(*transition);
    if (!target)
      Logger().Warning("[GameFlow] GameTransition " + transition->name +
                       " has no output GameState.");
    return target;
  }
  return nullptr;
}

bool GameFlow::ShouldTrigger(const GameTransition& transition) {
  using Mode = GameTransitionConditionMode;
  // A transition without conditions never fires by itself; SetState can still take it.
  if (transition.conditions.empty()) return false;
  // Triggers are noted here and cleared once every condition has passed. If OnContinue is set but
  // a later HasWon condition fails, OnContinue stays set for a later evaluation.
  std::vector<size_t> triggers;
  auto invalid = [&](Mode mode, const char* kind) {
    Logger().Error(fmt::format(
        "[GameFlow] Check for transition {} failed. {} is not a valid mode for {} condition.",
        transition.name, NameOf(mode), kind));
    return false;
  };
  for (const GameTransitionCondition& condition : transition.conditions) {
    auto found = parameterById.find(condition.parameterId);
    if (found == parameterById.end()) {
      Logger().Warning(fmt::format("[GameFlow] No parameter found with id {} for transition {}",
                                   condition.parameterId, transition.name));
      // An unknown parameter does not block the transition: the remaining conditions decide, and
      // if none remain it fires.
      continue;
    }
    const GameFlowParameter& parameter = parameters[found->second];
    bool holds = false;
    switch (parameter.type) {
      case GameFlowParameterType::Float:
        // Floats can be tested for Greater and Less alone, both strict. Other modes log an error
        // and keep the transition from firing.
        if (condition.mode == Mode::Greater)
          holds = parameter.valueFloat > condition.threshold;
        else if (condition.mode == Mode::Less)
          holds = parameter.valueFloat < condition.threshold;
        else
          return invalid(condition.mode, "a float");
        break;
      case GameFlowParameterType::Int: {
        // A threshold of 2.5 becomes 2, so Greater holds from 3 upwards.
        const int threshold = RoundHalfToEven(condition.threshold);
        switch (condition.mode) {
          case Mode::Greater:
            holds = parameter.valueInt > threshold;
            break;
          case Mode::Less:
            holds = parameter.valueInt < threshold;
            break;
          case Mode::Equals:
            holds = parameter.valueInt == threshold;
            break;
          case Mode::NotEquals:
            holds = parameter.valueInt != threshold;
            break;
          default:
            return invalid(condition.mode, "an int");
        }
        break;
      }
      case GameFlowParameterType::Bool:
        if (condition.mode == Mode::If)
          holds = parameter.valueBool;
        else if (condition.mode == Mode::IfNot)
          holds = !parameter.valueBool;
        else
          return invalid(condition.mode, "an bool");
        break;
      case GameFlowParameterType::Trigger:
        // The condition's mode is not looked at: a trigger condition holds whenever the trigger is
        // set.
        holds = parameter.valueBool;
        triggers.push_back(found->second);
        break;
      default:
        return false;
    }
    if (!holds) return false;
  }
  for (size_t index : triggers) parameters[index].valueBool = false;  // consumed
  return true;
}

// Parameters -------------------------------------------------------------------------------------

GameFlowParameter* GameFlow::Find(std::string_view name, GameFlowParameterType type) {
  // Name and type must both match, so a parameter of another type counts as missing.
  for (GameFlowParameter& parameter : parameters)
    if (parameter.type == type && parameter.name == name) return &parameter;
  return nullptr;
}

GameFlowParameter* GameFlow::Find(int32_t id, GameFlowParameterType type) {
  auto found = parameterById.find(id);
  // A known id with the wrong type is treated like an unknown one, and the warning then names the
  // type that was asked for.
  if (found == parameterById.end() || parameters[found->second].type != type) return nullptr;
  return &parameters[found->second];
}

template <class Key>
GameFlowParameter* GameFlow::FindOrWarn(Key key, GameFlowParameterType type,
                                        const char* operation) {
  // The key's type, name or id, selects the overloads of both Find and FailureText.
  GameFlowParameter* parameter = Find(key, type);
  if (!parameter) Logger().Warning(FailureText(operation, type, key));
  return parameter;
}

template <class Key, class V>
V GameFlow::Read(Key key, GameFlowParameterType type, V GameFlowParameter::*value,
                 const char* operation) {
  GameFlowParameter* parameter = FindOrWarn(key, type, operation);
  // A missing parameter reads as 0 or false after the warning, so callers cannot tell it from a
  // real zero by the result.
  return parameter ? parameter->*value : V{};
}

template <class Key, class V>
void GameFlow::Write(Key key, GameFlowParameterType type, V GameFlowParameter::*value, V to,
                     const char* operation, bool evaluate) {
  if (GameFlowParameter* parameter = FindOrWarn(key, type, operation)) {
    parameter->*value = to;
    // Set even when the value did not change. The transition itself waits for OnLateUpdate, so the
    // current state is still the old one when a setter returns.
    if (evaluate) shouldCheckSetState = true;
  }
}

using Type = GameFlowParameterType;
using Parameter = GameFlowParameter;

float GameFlow::GetFloat(std::string_view name) {
  return Read(name, Type::Float, &Parameter::valueFloat, "GetFloat");
}
float GameFlow::GetFloat(int32_t id) {
  return Read(id, Type::Float, &Parameter::valueFloat, "GetFloat");
}
int GameFlow::GetInt(std::string_view name) {
  return Read(name, Type::Int, &Parameter::valueInt, "GetInt");
}
int GameFlow::GetInt(int32_t id) { return Read(id, Type::Int, &Parameter::valueInt, "GetInt"); }
bool GameFlow::GetBool(std::string_view name) {
  // A Trigger keeps its state in the same field but has another type, so reading one through
  // GetBool warns and gives false.
  return Read(name, Type::Bool, &Parameter::valueBool, "GetBool");
}
bool GameFlow::GetBool(int32_t id) {
  return Read(id, Type::Bool, &Parameter::valueBool, "GetBool");
}
void GameFlow::SetFloat(std::string_view name, float value) {
  Write(name, Type::Float, &Parameter::valueFloat, value, "SetFloat", true);
}
void GameFlow::SetFloat(int32_t id, float value) {
  Write(id, Type::Float, &Parameter::valueFloat, value, "SetFloat", true);
}
void GameFlow::SetInt(std::string_view name, int value) {
  Write(name, Type::Int, &Parameter::valueInt, value, "SetInt", true);
}
void GameFlow::SetInt(int32_t id, int value) {
  Write(id, Type::Int, &Parameter::valueInt, value, "SetInt", true);
}
void GameFlow::SetBool(std::string_view name, bool value) {
  Write(name, Type::Bool, &Parameter::valueBool, value, "SetBool", true);
}
void GameFlow::SetBool(int32_t id, bool value) {
  Write(id, Type::Bool, &Parameter::valueBool, value, "SetBool", true);
}
void GameFlow::SetTrigger(std::string_view name) {
  Write(name, Type::Trigger, &Parameter::valueBool, true, "SetTrigger", true);
}
void GameFlow::SetTrigger(int32_t id) {
  Write(id, Type::Trigger, &Parameter::valueBool, true, "SetTrigger", true);
}
// A missing trigger is reported in SetTrigger's words.
void GameFlow::ResetTrigger(std::string_view name) {
  // No evaluation is asked for, since clearing a trigger cannot make a trigger condition hold.
  Write(name, Type::Trigger, &Parameter::valueBool, false, "SetTrigger", false);
}
void GameFlow::ResetTrigger(int32_t id) {
  Write(id, Type::Trigger, &Parameter::valueBool, false, "SetTrigger", false);
}

int32_t GameFlow::GetParameterId(std::string_view name) {
  // Finds a parameter of any type, and unlike FlowParameterId it confirms that this flow has one
  // of that name.
  for (const GameFlowParameter& parameter : parameters)
    if (parameter.name == name) return parameter.id;
  Logger().Error(
      fmt::format("[GameFlow] GetParameterId failed, no parameter found with the name {}", name));
  return -1;
}

}  // namespace cf
