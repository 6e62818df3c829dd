#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace cf {

/// The game's settings file, as the person running the game wrote it. Every setting is optional
/// and empty by default; an address left empty switches its service off, so by default the game
/// opens no connection.
///
/// keyFilePassword and passPhrase are secrets: nothing prints a Settings or writes those two
/// anywhere, and code that reports settings must leave them out.
struct Settings {
  std::string backendUrl;       ///< The back-end API.
  std::string publishingUrl;    ///< The publishing-account service.
  std::string logCollectorUrl;  ///< Where staff devices upload their logs.
  std::string mediaAliasUrl;    ///< Media downloads by alias.
  std::string mediaRegionUrl;   ///< Media downloads by region.
  std::string pubSubUrl;        ///< The publish/subscribe service; topic routes follow it.
  std::string tokenUrl;         ///< Where the service account's access token comes from.
  std::string pubSubScope;      ///< The access scope asked for with the token.
  std::string serviceAccount;   ///< The service account's e-mail address.
  std::string keyFile;          ///< The service account's key file, in <dataFolder>/PubSubGCP.
  std::string keyFilePassword;  ///< Secret: opens the key file.
  std::string dataFolder;       ///< The read-only data folder.
  std::string passPhrase;       ///< Secret: derives the key of encrypted text.
  std::vector<std::string> staffAccounts;  ///< Accounts that get the staff console.
};

/// A settings file that cannot be read or understood. The message names the file and, where it
/// can, the line, the column and the setting at fault.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Reads the settings file at `file`; a missing file gives the defaults. The file holds one JSON
/// object. An unknown key, a value of the wrong JSON type and text that is not JSON are errors.
Settings LoadSettings(const std::filesystem::path& file);

/// $XDG_CONFIG_HOME/cinderfall/settings.json, or ~/.config/cinderfall/settings.json when that is
/// not set to an absolute path. Throws SettingsError when neither it nor $HOME is set.
std::filesystem::path DefaultSettingsPath();

}  // namespace cf
