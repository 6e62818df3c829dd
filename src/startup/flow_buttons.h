#pragma once

// Components that let a screen drive the flow. Each does its work in `Click()`, a reflected
// method, so that a button's click event in scene data can call it.

#include <cstdint>
#include <string>

#include "engine/scene/world.h"
#include "startup/game_flow_graph.h"

namespace cf {

/// Marks an int field that holds a flow parameter id.
struct GameFlowParameterField {};
/// Marks an int field that holds a flow state id.
struct GameStateField {};

/// Sets one flow parameter to its value when clicked.
class SetGameFlowParameter final : public Component {
 public:
  static void Describe(TypeBuilder<SetGameFlowParameter>& type);
  void Click();

  std::string parameter;  ///< The parameter's name; when given, it decides parameterId.
  int32_t parameterId = 0;
  GameFlowParameterType parameterType = GameFlowParameterType::Trigger;
  float floatValue = 0;
  int intValue = 0;
  bool boolValue = false;

 protected:
  void OnCreate() override;
};

/// Moves the flow to one state when clicked, through a transition of the current state.
class SetGameStateButton final : public Component {
 public:
  static void Describe(TypeBuilder<SetGameStateButton>& type);
  void Click();

  int gameStateId = 0;
};

}  // namespace cf
