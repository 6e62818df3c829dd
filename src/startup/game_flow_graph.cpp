/*
 * Describes the parts of the flow graph to the content reader and makes a loaded graph usable.
 * Reading fills the plain fields first; Link then checks that ids are unique and lead somewhere,
 * indexes states and transitions by id, and hashes parameter names into the ids that conditions
 * are matched by. FindState and FindTransition answer from those indexes, so they find nothing
 * until Link has run. A graph that fails the checks is reported through its reader.
 */
#include "startup/game_flow_graph.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

#include "engine/core/name_hash.h"

namespace cf {

namespace {

// Position is the enumerator's value: Greater is 2 and stands third. NameOf and DescribeFlowEnums
// both index by it, so a new mode needs its name at the matching place.
constexpr std::array kModeNames{"If", "IfNot", "Greater", "Less", "Equals", "NotEquals"};
// Ordered by value like the modes, so Trigger, 3, comes last.
constexpr std::array kTypeNames{"Float", "Int", "Bool", "Trigger"};

}  // namespace

std::string_view NameOf(GameTransitionConditionMode mode) {
  // A negative value becomes a huge index here and so ends in "Unknown" as well.
  const auto index = static_cast<size_t>(mode);
  return index < kModeNames.size() ? kModeNames[index] : "Unknown";
}

std::string_view NameOf(GameFlowParameterType type) {
  const auto index = static_cast<size_t>(type);
  return index < kTypeNames.size() ? kTypeNames[index] : "Unknown";
}

void DescribeFlowEnums(TypeRegistry& types) {
  auto modes = types.Enum<GameTransitionConditionMode>("Drune.GameTransitionConditionMode");
  // Content is read with the same names that NameOf prints, since both come from one table.
  for (size_t i = 0; i < kModeNames.size(); ++i)
    modes.Value(kModeNames[i], static_cast<GameTransitionConditionMode>(i));
  auto kinds = types.Enum<GameFlowParameterType>("Drune.GameFlowParameterType");
  for (size_t i = 0; i < kTypeNames.size(); ++i)
    kinds.Value(kTypeNames[i], static_cast<GameFlowParameterType>(i));
}

int32_t FlowParameterId(std::string_view name) { return NameHash(name); }

// Parameters -------------------------------------------------------------------------------------

void GameFlowParameter::Describe(TypeBuilder<GameFlowParameter>& type) {
  // The id is left out on purpose of loading: it follows from the name, and Link computes it.
  type.Named("Drune.GameFlowParameter")
      .Field("name", &GameFlowParameter::name)
      .Field("type", &GameFlowParameter::type)
      .Field("valueFloat", &GameFlowParameter::valueFloat)
      .Field("valueInt", &GameFlowParameter::valueInt)
      .Field("valueBool", &GameFlowParameter::valueBool);
}

// The id is hashed from the member, not from the argument, which has been moved from by then. This
// relies on name being declared before id, as members are initialised in declaration order.
GameFlowParameter::GameFlowParameter(std::string parameterName, GameFlowParameterType kind)
    : name(std::move(parameterName)), id(FlowParameterId(name)), type(kind) {}

void GameFlowParameter::SetName(std::string newName) {
  // Kept before the rename, because listeners need both ids to find what they stored under the old
  // one. The event is raised even if the new name equals the old.
  const int32_t old = id;
  name = std::move(newName);
  id = FlowParameterId(name);
  Event<int32_t, int32_t>& changed = GameFlowParameterEvents::Current().onNameChanged;
  if (changed.HasSubscribers()) changed.Raise(old, id);
}

std::string GameFlowParameter::ToString() const {
  return fmt::format("[GameFlowParameter name={}, id={}]", name, id);
}

void GameTransitionCondition::Describe(TypeBuilder<GameTransitionCondition>& type) {
  // Content may give parameterId alone: Link replaces it just when a name is present.
  type.Named("Drune.GameTransitionCondition")
      .Field("parameter", &GameTransitionCondition::parameter)
      .Field("parameterId", &GameTransitionCondition::parameterId)
      .Field("mode", &GameTransitionCondition::mode)
      .Field("threshold", &GameTransitionCondition::threshold);
}

// Nodes ------------------------------------------------------------------------------------------

void GameState::Describe(TypeBuilder<GameState>& type) {
  type.Named("Drune.GameState")
      .Field("id", &GameState::id)
      .Field("name", &GameState::name)
      .Field("transitions", &GameState::transitions);
}

std::string GameState::ToString() const {
  return fmt::format("[GameState name={}, id={}]", name, id);
}

void GameTransition::Describe(TypeBuilder<GameTransition>& type) {
  type.Named("Drune.GameTransition")
      .Field("id", &GameTransition::id)
      .Field("name", &GameTransition::name)
      .Field("to", &GameTransition::to)
      .Field("conditions", &GameTransition::conditions);
}

std::string GameTransition::ToString() const {
  return fmt::format("[GameTransition name={}, id={}]", name, id);
}

// The graph --------------------------------------------------------------------------------------

void GameFlowGraph::Describe(TypeBuilder<GameFlowGraph>& type) {
  type.Named("Drune.GameFlowGraph")
      .Base<Asset>()
      .Field("entry", &GameFlowGraph::entry)
      .Field("states", &GameFlowGraph::states)
      .Field("transitions", &GameFlowGraph::transitions)
      .Field("parameters", &GameFlowGraph::parameters);
}

void GameFlowGraph::Link() {
  auto fail = [](const std::string& message) { throw std::invalid_argument(message); };
  // Cleared so that Link can run again after the graph was edited. The indexes hold positions in
  // the vectors, so adding, removing or reordering nodes calls for a new Link.
  stateIndex.clear();
  transitionIndex.clear();
  for (size_t i = 0; i < states.size(); ++i)
    if (!stateIndex.emplace(states[i].id, i).second)
      fail(fmt::format("two states have the id {}", states[i].id));
  for (size_t i = 0; i < transitions.size(); ++i)
    if (!transitionIndex.emplace(transitions[i].id, i).second)
      fail(fmt::format("two transitions have the id {}", transitions[i].id));
  // The checks from here on use FindState and FindTransition, so both indexes must be complete
  // first. No entry at all is accepted.
  if (entry && !FindState(*entry)) fail(fmt::format("the entry {} names no state", *entry));
  for (const GameState& state : states)
    for (int id : state.transitions)
      if (!FindTransition(id))
        fail(fmt::format("{} leads to {}, which is no transition", state.ToString(), id));
  for (GameTransition& transition : transitions) {
    // A transition without a target passes; GameFlow warns when such a one fires.
    if (transition.to && !FindState(*transition.to))
      fail(fmt::format("{} leads to {}, which is no state", transition.ToString(), *transition.to));
    for (GameTransitionCondition& condition : transition.conditions)
      if (!condition.parameter.empty())
        condition.parameterId = FlowParameterId(condition.parameter);
  }
  // Two parameters with equal ids are not refused here; GameFlow throws for them when it is
  // created.
  for (GameFlowParameter& parameter : parameters) parameter.id = FlowParameterId(parameter.name);
}

void GameFlowGraph::ReadJSON(const JSONObject& json, ContentReader& reader) {
  Asset::ReadJSON(json, reader);
  try {
    Link();
  } catch (const std::invalid_argument& error) {
    // Turns the exception into a content error placed at this graph's JSON.
    reader.Fail(json, error.what());
  }
}

const GameState* GameFlowGraph::FindState(int stateId) const {
  auto found = stateIndex.find(stateId);
  // The pointer leads into the states vector, so it lasts only until that vector is changed.
  return found == stateIndex.end() ? nullptr : &states[found->second];
}

const GameTransition* GameFlowGraph::FindTransition(int transitionId) const {
  auto found = transitionIndex.find(transitionId);
  return found == transitionIndex.end() ? nullptr : &transitions[found->second];
}

}  // namespace cf
