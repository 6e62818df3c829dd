/*
 * Keeps named int, float and string values in memory and mirrors them to a JSON file in the
 * engine's data folder. A setter changes the Store and starts a timer; an end-of-frame callback
 * writes the whole file once the delay has passed, while shutdown, destruction and an explicit
 * Save do not wait for it. Without a data folder nothing is read or written.
 */
#include "engine/core/preferences.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "engine/core/json.h"

namespace cf {

namespace {

constexpr const char* fileName = "preferences.json";
constexpr double saveDelay = 1;  ///< Real seconds from the first unsaved change to the write.
constexpr int saveOrder = 1000;  ///< Late in the end of the frame, after other end-of-frame work.

using Value = std::variant<int32_t, float, std::string>;

/// A preferences file that does not hold what this code writes.
class BadFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Floats are written as the shortest decimal that reads back to the same float, so that 0.8f is
// "0.8" in the file. JSON has no infinities or NaN: those are written as the text "inf", "nan".
JSONPtr FloatToJSON(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  if (!std::isfinite(value)) return JSONNode::MakeString(std::string(text, end));
  // Widening 0.8f directly would give a double near 0.800000012; parsing its text "0.8" gives the
  // double nearest 0.8.
  double shortest = 0;
  std::from_chars(text, end, shortest);
  return JSONNode::MakeNumber(shortest);
}

// Text is accepted only for what a JSON number cannot express: "inf" passes, while the string
// "1.5" is refused because it parses as finite.
std::optional<float> FloatFromJSON(const JSONNode& json) {
  if (json.IsNumber()) return json.AsFloat();
  if (!json.IsString()) return std::nullopt;
  const std::string text = json.Value();
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || std::isfinite(value))
    return std::nullopt;
  return value;
}

// The tag keeps the type, so a float 2.0 does not come back as an int. Set is used because Add
// would drop an empty string.
JSONPtr ToJSON(const Value& value) {
  auto tagged = MakeJSONObject();
  if (auto integer = std::get_if<int32_t>(&value))
    tagged->Set("int", JSONNode::MakeNumber(*integer));
  else if (auto number = std::get_if<float>(&value))
    tagged->Set("float", FloatToJSON(*number));
  else
    tagged->Set("string", JSONNode::MakeString(std::get<std::string>(value)));
  return tagged;
}

// Reverses ToJSON and throws BadFile on anything else. Keys is empty for a node that is no object,
// so it can be called ahead of the check.
Value FromJSON(const std::string& key, const JSONNode& tagged) {
  const std::vector<std::string> tags = tagged.Keys();
  if (!tagged.IsObject() || tags.size() != 1)
    throw BadFile(fmt::format("'{}' is not one tagged value like {{\"int\": 5}}", key));
  const std::string& tag = tags.front();
  const JSONNode& json = tagged[tag];
  if (tag == "int" && json.IsNumber()) {
    const double number = json.AsDouble();
    // Checked before the cast: 5.5 and 3000000000 both fall through to the throw.
    if (number == std::trunc(number) && number >= INT32_MIN && number <= INT32_MAX)
      return static_cast<int32_t>(number);
  } else if (tag == "float") {
    if (std::optional<float> number = FloatFromJSON(json)) return *number;
  } else if (tag == "string" && json.IsString()) {
    return json.Value();
  }
  throw BadFile(fmt::format("'{}' holds no valid {} value", key, tag));
}

}  // namespace

// State shared by Preferences and its engine callbacks. entries and indexOf must change together,
// since each key maps to a position in entries.
struct Preferences::Store {
  explicit Store(Engine& engine) : engine(engine) {}

  Engine& engine;
  std::filesystem::path file;  ///< Empty: memory only.
  bool writable = true;        ///< False when an unreadable file could not be moved out of the way.
  std::vector<std::pair<std::string, Value>> entries;  ///< In the order keys were first set.
  std::map<std::string, size_t, std::less<>> indexOf;
  bool unsaved = false;
  std::optional<double> firstChange;  ///< Real time of the first change the timer waits on.
  bool warned = false;                ///< A failed write was reported; cleared by a good one.

  const Value* Find(std::string_view key) const {
    auto found = indexOf.find(key);
    return found == indexOf.end() ? nullptr : &entries[found->second].second;
  }

  // Storing an equal value schedules no write. The type counts too: a float 1 over an int 1
  // replaces it, and the key keeps its place.
  void Put(std::string_view key, Value value) {
    if (auto found = indexOf.find(key); found != indexOf.end()) {
      Value& stored = entries[found->second].second;
      if (stored == value) return;
      stored = std::move(value);
    } else {
      indexOf.emplace(std::string(key), entries.size());
      entries.emplace_back(std::string(key), std::move(value));
    }
    Changed();
  }

  void Remove(std::string_view key) {
    auto found = indexOf.find(key);
    if (found == indexOf.end()) return;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Erasing shifts later entries down, so all positions are rebuilt: with a, b, c, removing b
    // moves c from 2 to 1.
    indexOf.clear();
    for (size_t i = 0; i < entries.size(); ++i) indexOf.emplace(entries[i].first, i);
    Changed();
  }

  // Later changes leave the time alone, so a steady stream cannot postpone the write: after
  // changes at 10.0 and 10.9 it is due at 11.0.
  void Changed() {
    unsaved = true;
    if (!firstChange) firstChange = engine.Time().RealtimeSinceStartup();
  }

  // Fills the entries directly instead of through Put, so loaded values do not count as unsaved.
  // One bad entry rejects the whole file.
  void Load() {
    try {
      const std::optional<std::string> text = ReadFile(file);
      if (!text) return;
      const JSONPtr root = JSONNode::Parse(*text);
      if (!root->IsObject()) throw BadFile("it is not a JSON object");
      for (const auto& [key, tagged] : root->AsObject()->Entries()) {
        indexOf.emplace(key, entries.size());
        entries.emplace_back(key, FromJSON(key, *tagged));
      }
    } catch (const JSONParseError& error) {
      SetAsideUnreadable(fmt::format("{} at line {}, column {}", error.what(), error.where.line,
                                     error.where.column));
    } catch (const std::exception& error) {
      SetAsideUnreadable(error.what());
    }
  }

  // Drops whatever was read before the fault. If the file cannot be moved, saving is turned off so
  // that it is not overwritten.
  void SetAsideUnreadable(const std::string& reason) {
    entries.clear();
    indexOf.clear();
    try {
      const std::filesystem::path aside = SetAside(file);
      engine.Logger().Warning(fmt::format(
          "the preferences in {} cannot be read ({}); moved them to {} and started with none",
          file.string(), reason, aside.string()));
    } catch (const FileError& error) {
      writable = false;
      engine.Logger().Warning(fmt::format(
          "the preferences in {} cannot be read ({}) nor moved aside ({}); none will be saved "
          "in this run",
          file.string(), reason, error.what()));
    }
  }

  std::string Serialize() const {
    auto root = MakeJSONObject();
    for (const auto& [key, value] : entries) root->Set(key, ToJSON(value));
    return root->ToString(2);
  }

  // Returns true when nothing needs writing, memory-only use included. A failed write leaves
  // unsaved set, so a later call, such as the one at shutdown, tries again.
  bool Save() {
    // Cleared before the attempt, so that a failing write is not repeated at every end of frame.
    firstChange.reset();
    if (!unsaved || file.empty()) return true;
    if (!writable) return false;
    try {
      std::error_code error;
      std::filesystem::create_directories(file.parent_path(), error);
      if (error)
        throw FileError(fmt::format("cannot write {}: {}", file.string(), error.message()));
      WriteFileAtomically(file, Serialize());
    } catch (const FileError& error) {
      if (!warned)
        engine.Logger().Warning(fmt::format(
            "preferences not saved: {}; they are kept, and written again after the next change",
            error.what()));
      warned = true;
      return false;
    }
    unsaved = false;
    warned = false;
    return true;
  }

  void SaveWhenDue() {
    if (firstChange && engine.Time().RealtimeSinceStartup() - *firstChange >= saveDelay) Save();
  }
};

Preferences::Preferences(Engine& engine) : store(std::make_shared<Store>(engine)) {
  if (!engine.Options().dataFolder.empty()) {
    store->file = engine.Options().dataFolder / fileName;
    store->Load();
  }
  // The callbacks are handed to the engine, so they hold the store weakly and do nothing once it
  // is gone.
  std::weak_ptr<Store> weak = store;
  engine.AddPhase(FramePhase::EndOfFrame, saveOrder, [weak] {
    if (auto live = weak.lock()) live->SaveWhenDue();
  });
  engine.AddShutdown([weak] {
    if (auto live = weak.lock()) live->Save();
  });
}

// Writes what the timer has not yet written. The engine must still exist, since a failed write
// logs through it.
Preferences::~Preferences() { store->Save(); }

void Preferences::SetInt(std::string_view key, int32_t value) { store->Put(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { store->Put(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) {
  store->Put(key, std::string(value));
}

// A value of another type counts as missing: after SetInt, GetFloat on that key returns its
// fallback, though HasKey is true.
int32_t Preferences::GetInt(std::string_view key, int32_t fallback) const {
  const Value* value = store->Find(key);
  const int32_t* integer = value ? std::get_if<int32_t>(value) : nullptr;
  return integer ? *integer : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  const Value* value = store->Find(key);
  const float* number = value ? std::get_if<float>(value) : nullptr;
  return number ? *number : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  const Value* value = store->Find(key);
  const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string(fallback);
}

bool Preferences::HasKey(std::string_view key) const { return store->Find(key) != nullptr; }

void Preferences::DeleteKey(std::string_view key) { store->Remove(key); }

void Preferences::DeleteAll() {
  // With no entries nothing changes, so no write is scheduled.
  if (store->entries.empty()) return;
  store->entries.clear();
  store->indexOf.clear();
  store->Changed();
}

bool Preferences::Save() { return store->Save(); }

const std::filesystem::path& Preferences::File() const { return store->file; }

}  // namespace cf
