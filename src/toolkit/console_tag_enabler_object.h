#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "toolkit/drune_log.h"

namespace cf {

/// The log switches: which sources may write plain messages, and whether free tags may. Loaded
/// from the resource "Console/ConsoleTagEnablerObject". Changes take effect for the next message
/// and are not saved. Main thread.
class ConsoleTagEnablerObject final : public Asset {
 public:
  using LogSource = DruneLog::LogSource;

  struct TagEnabler {
    static void Describe(TypeBuilder<TagEnabler>& type);
    TagEnabler() = default;
    TagEnabler(LogSource source, bool enabled) : source(source), enabled(enabled) {}

    LogSource source = LogSource::ABTesting;
    bool enabled = false;
  };

  static void Describe(TypeBuilder<ConsoleTagEnablerObject>& type);

  /// Ensures the list exists, then SetTag.
  void EnableTag(LogSource source, bool enabled);
  /// Updates the first record of `source`, or appends one.
  void SetTag(LogSource source, bool enabled);
  /// The first record of `source`, if any.
  std::optional<TagEnabler> GetTag(LogSource source) const;
  /// The first record's switch; false when the source is not listed.
  bool IsTagEnabled(LogSource source);
  bool AreCustomTagsEnabled();
  /// Each listed source's switch; of two records of one source, the later one wins.
  std::map<LogSource, bool> GetTags();
  /// Switches every source, in value order.
  void SetAllTags(bool enabled);
  /// Replaces the list by one record per source, all off, and switches free tags on. Runs
  /// whenever an operation finds the list absent.
  void CreateDictionary();

  /// The switches in the order they were added; absent in a new asset.
  std::optional<std::vector<TagEnabler>> tagsEnabled;
  std::string customFlagKey = "CUSTOM_FLAGS_ENABLED";  ///< Kept for content; nothing reads it.
  bool customTagsEnabled = true;  ///< Whether plain messages with a free tag pass.

 private:
  void EnsureList();
};

}  // namespace cf
