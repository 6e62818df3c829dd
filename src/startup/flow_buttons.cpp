/*
 * Turns clicks on scene buttons into calls on the one GameFlow, looked up again at each click.
 * Setting a parameter writes a value and marks the flow, which acts on it in its next late update;
 * asking for a state switches at once, within the click. When GameFlow::Instance returns null, a
 * click does nothing.
 */
#include "startup/flow_buttons.h"

#include <fmt/format.h>

#include "startup/gameflow.h"

namespace cf {

void SetGameFlowParameter::Describe(TypeBuilder<SetGameFlowParameter>& type) {
  type.Named("Drune.SetGameFlowParameter")
      .Base<Component>()
      .Field("parameter", &SetGameFlowParameter::parameter)
      .Field("parameterId", &SetGameFlowParameter::parameterId, GameFlowParameterField{})
      .Field("parameterType", &SetGameFlowParameter::parameterType)
      .Field("floatValue", &SetGameFlowParameter::floatValue)
      .Field("intValue", &SetGameFlowParameter::intValue)
      .Field("boolValue", &SetGameFlowParameter::boolValue)
      .Method("Click", &SetGameFlowParameter::Click);
}

void SetGameFlowParameter::OnCreate() {
  // With an empty name, the parameterId from the scene data stands. The name is not hashed again
  // at the click, so changing it later does not change the parameter that is set.
  if (!parameter.empty()) parameterId = FlowParameterId(parameter);
}

void SetGameFlowParameter::Click() {
  Ref<GameFlow> flow = GameFlow::Instance();
  if (!flow) return;
  // The parameter behind the id must have this very type, or GameFlow logs a warning and writes
  // nothing.
  switch (parameterType) {
    case GameFlowParameterType::Float:
      flow->SetFloat(parameterId, floatValue);
      break;
    case GameFlowParameterType::Int:
      flow->SetInt(parameterId, intValue);
      break;
    case GameFlowParameterType::Bool:
      flow->SetBool(parameterId, boolValue);
      break;
    case GameFlowParameterType::Trigger:
      flow->SetTrigger(parameterId);
      break;
    default:
      Engine::Current().Logger().Warning(
          fmt::format("[SetGameFlowParameter] GameFlowParameterType {} is not supported!",
                      static_cast<int>(parameterType)));
  }
}

void SetGameStateButton::Describe(TypeBuilder<SetGameStateButton>& type) {
  type.Named("Drune.SetGameStateButton")
      .Base<Component>()
      .Field("gameStateId", &SetGameStateButton::gameStateId, GameStateField{})
      .Method("Click", &SetGameStateButton::Click);
}

void SetGameStateButton::Click() {
  if (Ref<GameFlow> flow = GameFlow::Instance()) flow->SetState(gameStateId);
}

}  // namespace cf
