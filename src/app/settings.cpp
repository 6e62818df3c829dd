/*
 * Turns the settings file into a Settings, or throws a SettingsError that names the fault.
 * LoadSettings reads and parses the file, then gives each entry of the root object to Reader,
 * which stores it in the matching field and stops at the first one it cannot accept. Read and
 * parse errors are turned into SettingsError on the way, so that callers have one type to catch.
 * DefaultSettingsPath stands apart and only builds a path, without looking whether a file is
 * there.
 */
#include "app/settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/core/file_io.h"
#include "engine/core/json.h"

namespace cf {

namespace {

/// The settings that hold one text, by their key in the file.
constexpr struct {
  // Compared exactly, upper and lower case included. A new text setting needs a field in Settings
  // and a row here; the reading and the spelling hint both go through this table.
  const char* key;
  std::string Settings::*field;
} textSettings[] = {
    {"backendUrl", &Settings::backendUrl},
    {"publishingUrl", &Settings::publishingUrl},
    {"logCollectorUrl", &Settings::logCollectorUrl},
    {"mediaAliasUrl", &Settings::mediaAliasUrl},
    {"mediaRegionUrl", &Settings::mediaRegionUrl},
    {"pubSubUrl", &Settings::pubSubUrl},
    {"tokenUrl", &Settings::tokenUrl},
    {"pubSubScope", &Settings::pubSubScope},
    {"serviceAccount", &Settings::serviceAccount},
    {"keyFile", &Settings::keyFile},
    {"keyFilePassword", &Settings::keyFilePassword},
    {"dataFolder", &Settings::dataFolder},
    {"passPhrase", &Settings::passPhrase},
};
// Kept out of the table because its value is a list, which a pointer to a string field cannot
// take.
constexpr const char* staffAccountsKey = "staffAccounts";

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // The parameter is unsigned char because std::tolower is undefined for negative values, which
  // the bytes of non-ASCII text can be where char is signed.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// Asked only after the exact comparison failed, so a hit means the key differs in case alone:
// backendURL and backendUrl both become backendurl, and the latter is suggested.
std::optional<std::string> KnownKeyLike(std::string_view key) {
  const std::string lowered = Lowered(key);
  if (lowered == Lowered(staffAccountsKey)) return staffAccountsKey;
  for (const auto& setting : textSettings)
    if (lowered == Lowered(setting.key)) return setting.key;
  return std::nullopt;
}

/// Reports faults with the file and, when known, the place in it.
struct Reader {
  // A reference, so a Reader must not outlive the path it was made with; LoadSettings keeps both
  // for one call.
  const std::filesystem::path& file;

  [[noreturn]] void Fail(SourcePosition where, const std::string& message) const {
    std::string place = file.string();
    if (where.line > 0) place += fmt::format(":{}:{}", where.line, where.column);
    throw SettingsError(fmt::format("{}: {}", place, message));
  }

  // The message names the key but not the value, which may be a secret such as passPhrase.
  std::string Text(const std::string& key, const JSONNode& value) const {
    if (!value.IsString()) Fail(value.Position(), fmt::format("setting '{}' must be a text", key));
    return value.Value();
  }

  std::vector<std::string> Texts(const std::string& key, const JSONNode& value) const {
    const std::string fault = fmt::format("setting '{}' must be a list of texts", key);
    if (!value.IsArray()) Fail(value.Position(), fault);
    std::vector<std::string> texts;
    for (const JSONPtr& item : value.AsArray()->Items()) {
      // The position is that of the faulty item, not of the list. Order, repeats and empty texts
      // are kept as written.
      if (!item->IsString()) Fail(item->Position(), fault);
      texts.push_back(item->Value());
    }
    return texts;
  }

  void Read(const std::string& key, const JSONNode& value, Settings& settings) const {
    if (key == staffAccountsKey) return void(settings.staffAccounts = Texts(key, value));
    for (const auto& setting : textSettings)
      if (key == setting.key) return void(settings.*setting.field = Text(key, value));
    std::string message = fmt::format("unknown setting '{}'", key);
    if (std::optional<std::string> like = KnownKeyLike(key))
      message += fmt::format("; did you mean '{}'?", *like);
    Fail({}, message);
  }
};

}  // namespace

Settings LoadSettings(const std::filesystem::path& file) {
  const Reader reader{file};
  std::optional<std::string> text;
  try {
    text = ReadFile(file);
  } catch (const FileError& error) {
    throw SettingsError(error.what());
  }
  Settings settings;
  // No text means that there is no file. An empty file does have a text, and goes on to the
  // parser.
  if (!text) return settings;

  JSONPtr root;
  try {
    root = JSONNode::Parse(*text);
  } catch (const JSONParseError& error) {
    reader.Fail(error.where, error.what());
  }
  if (!root->IsObject()) reader.Fail(root->Position(), "the settings must be one JSON object");
  for (const auto& [key, value] : root->AsObject()->Entries()) reader.Read(key, *value, settings);
  return settings;
}

std::filesystem::path DefaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path folder;
  // An empty or relative XDG_CONFIG_HOME is not absolute either, so it falls through to HOME.
  if (config && std::filesystem::path(config).is_absolute()) {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::filesystem::path(home) / ".config";
  } else {
    throw SettingsError(
        "cannot find the settings: neither XDG_CONFIG_HOME nor HOME is set; give the file with "
        "--settings");
  }
  return folder / "cinderfall" / "settings.json";
}

}  // namespace cf
