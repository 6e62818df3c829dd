#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace cf {

class Engine;

/// The engine's stored preferences: text, integer and float values by key, which survive a
/// restart. Use the engine's one: `engine.Static<Preferences>()`.
///
/// The three types are distinct: reading a key as another type than it was stored with gives the
/// default. The values live in memory and write themselves to `preferences.json` in the data
/// folder within a second of real time after a change, at the engine's end, and whenever `Save`
/// is called. The file is one JSON object whose members keep the order in which the keys were
/// first set, each value tagged with its type:
///
///     {"volume": {"float": 0.8}, "level": {"int": 12}, "name": {"string": "Ada"}}
///
/// A file that cannot be read or understood is moved aside (see SetAside), with a warning that
/// names where it went, and play goes on with no preferences. A failed write logs one warning,
/// keeps the values in memory and is tried again at the next change. With no data folder the
/// preferences live in memory only. Main thread only.
class Preferences {
 public:
  explicit Preferences(Engine& engine);
  /// Saves what is still unsaved.
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes the file now if anything changed since the last write. False when the write failed
  /// (the failure is logged, once until a write succeeds again).
  bool Save();

  /// The file, or empty when the preferences live in memory only.
  const std::filesystem::path& File() const;

 private:
  struct Store;
  std::shared_ptr<Store> store;  ///< Shared with the engine's frame and shutdown work, weakly.
};

}  // namespace cf
