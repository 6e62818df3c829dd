#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cf {

/// Short texts that games of the same maker on one device would share, encrypted
/// (PellixEncryption), in a file of the device's shared storage. Switched off: sharing would need
/// the player to grant access to that storage through a prompt, which the game avoids. Writing
/// encrypts and keeps nothing, reading gives none. Main thread.
namespace SharedData {

/// The prefix that shared keys would take.
inline constexpr std::string_view prefix = "SharedData_";
/// The shared file, below the shared storage's root.
inline constexpr std::string_view AndroidFileName = "/Android/data/SharedData.pllx";

/// Logs, once for each engine, why shared data does not work.
void Init();
/// Encrypts `value` (throwing as PellixEncryption::Encrypt does) and keeps nothing.
void SetString(std::string_view key, std::string_view value);
/// None: nothing is kept.
std::optional<std::string> GetString(std::string_view key);
/// Whether the player let the game write to shared storage (DeviceInfo).
bool CanShareData();

}  // namespace SharedData

}  // namespace cf
