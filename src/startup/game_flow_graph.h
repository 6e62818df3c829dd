#pragma once

// The authored graph of the game flow: states, the transitions between them with their
// conditions, the entry state and the typed parameters that the conditions test. In content:
//
//   {"type": "Drune.GameFlowGraph",
//    "entry": 1,
//    "states": [{"id": 1, "name": "Home", "transitions": [10000]}, ...],
//    "transitions": [{"id": 10000, "name": "Home to InGame", "to": 2,
//                     "conditions": [{"parameter": "OnContinue", "mode": "If"}]}, ...],
//    "parameters": [{"name": "HasWon", "type": "Bool"}, {"name": "OnContinue", "type": "Trigger"}]}
//
// A state lists its outgoing transitions in the order in which they are tried. A transition
// leads to one state ("to"; absent: none). A condition names its parameter, whose id is the
// CRC-32 of the name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/event.h"

namespace cf {

enum class GameTransitionConditionMode {
  If = 0,
  IfNot = 1,
  Greater = 2,
  Less = 3,
  Equals = 4,
  NotEquals = 5
};
enum class GameFlowParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

std::string_view NameOf(GameTransitionConditionMode mode);
std::string_view NameOf(GameFlowParameterType type);
/// Registers the names of the two enumerations above, for content.
void DescribeFlowEnums(TypeRegistry& types);

/// The id of a flow parameter of that name: the CRC-32 (zlib polynomial) of its UTF-8 bytes, read
/// as a signed 32-bit number. Animator parameters are hashed the same way.
int32_t FlowParameterId(std::string_view name);

/// A typed value that transitions test; set by game code and buttons.
struct GameFlowParameter {
  static void Describe(TypeBuilder<GameFlowParameter>& type);

  GameFlowParameter() = default;
  GameFlowParameter(std::string name, GameFlowParameterType type);
  /// Renames and takes the new name's id; tells GameFlowParameterEvents.
  void SetName(std::string newName);
  /// "[GameFlowParameter name=HasWon, id=-1366459601]".
  std::string ToString() const;

  std::string name;
  int32_t id = 0;  ///< FlowParameterId(name); kept in step by the graph and SetName.
  GameFlowParameterType type = GameFlowParameterType::Float;
  float valueFloat = 0;
  int valueInt = 0;
  bool valueBool = false;  ///< Also whether a Trigger is set.
};

/// Raised when a parameter is renamed, with its old and new ids.
struct GameFlowParameterEvents {
  Event<int32_t, int32_t> onNameChanged;
  static GameFlowParameterEvents& Current() {
    return Engine::Current().Static<GameFlowParameterEvents>();
  }
};

struct GameTransitionCondition {
  static void Describe(TypeBuilder<GameTransitionCondition>& type);
  std::string parameter;  ///< The parameter's name; sets parameterId when the graph is linked.
  int32_t parameterId = 0;
  GameTransitionConditionMode mode = GameTransitionConditionMode::If;
  float threshold = 0;  ///< For Greater, Less, Equals and NotEquals; an Int test rounds it.
};

/// Enter and leave events of one state; the flow and game code listen to them.
struct GameStateEvents {
  Event<> onEnable;
  Event<> onDisable;
};

struct GameState {
  static void Describe(TypeBuilder<GameState>& type);
  /// "[GameState name=Home, id=1]".
  std::string ToString() const;
  Event<>& OnEnable() const { return events->onEnable; }
  Event<>& OnDisable() const { return events->onDisable; }

  int id = 0;
  std::string name;
  std::vector<int> transitions;  ///< Outgoing transition ids, in the order they are tried.
  std::shared_ptr<GameStateEvents> events = std::make_shared<GameStateEvents>();
};

struct GameTransition {
  static void Describe(TypeBuilder<GameTransition>& type);
  std::string ToString() const;

  int id = 0;
  std::string name;
  std::optional<int> to;  ///< The state it leads to, if any.
  std::vector<GameTransitionCondition> conditions;
};

/// The graph asset. Its states' events keep their listeners for the engine's life.
class GameFlowGraph : public Asset {
 public:
  static void Describe(TypeBuilder<GameFlowGraph>& type);

  /// Computes parameter ids and indexes the nodes. Throws std::invalid_argument, naming the node,
  /// for duplicate ids and for ids that name no node. Loading calls it (and refuses such a graph
  /// with its file); code that builds a graph calls it once done.
  void Link();

  const GameState* FindState(int stateId) const;
  const GameTransition* FindTransition(int transitionId) const;
  /// The state that `transition` leads to, or null.
  const GameState* Target(const GameTransition& transition) const {
    return transition.to ? FindState(*transition.to) : nullptr;
  }

  std::optional<int> entry;  ///< The entry state's id, if any.
  std::vector<GameState> states;
  std::vector<GameTransition> transitions;
  std::vector<GameFlowParameter> parameters;  ///< Authored values, in authored order.

 protected:
  void ReadJSON(const JSONObject& json, ContentReader& reader) override;

 private:
  std::unordered_map<int, size_t> stateIndex;
  std::unordered_map<int, size_t> transitionIndex;
};

}  // namespace cf
