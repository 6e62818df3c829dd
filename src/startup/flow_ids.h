#pragma once

#include <cstdint>

// The ids of this game's flow graph (assets/flow/game_flow.json) that code names.
namespace cf {

namespace GameStates {
constexpr int Home = 1;
constexpr int InGame = 2;
constexpr int GameOver = 3;
constexpr int Travel = 4;  ///< The popup that asks before moving on to the next city.
}  // namespace GameStates

/// Each the CRC-32 of the parameter's name (see FlowParameterId).
namespace GameFlowParameters {
constexpr int32_t HasWon = -1366459601;      ///< Bool: the city was beaten.
constexpr int32_t OnContinue = -1758594675;  ///< Trigger.
constexpr int32_t OnCancel = -1368499849;    ///< Trigger.
constexpr int32_t OnTravel = -713820213;     ///< Trigger: from the results to the travel popup.
}  // namespace GameFlowParameters

}  // namespace cf
