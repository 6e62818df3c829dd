/*
 * Holds the fixed English texts of in-game messages as compile-time constants, inline so that all
 * including files share one definition.
 */
#pragma once

namespace cf::Messages {

inline constexpr const char* WaveEnd = "Wave cleared!";
inline constexpr const char* LevelUp = "New ability!";
inline constexpr const char* BossIncoming = "Boss incoming!";
inline constexpr const char* WorldLocked = "World Locked";
inline constexpr const char* MaxLevelReached = "Max Ability!";
inline constexpr const char* InsufficientCoins = "Not enough coins!";

}  // namespace cf::Messages
