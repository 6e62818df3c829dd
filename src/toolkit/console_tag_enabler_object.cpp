/*
 * Holds the log switches as an optional list of records, where an absent list differs from an
 * empty one. EnableTag and the non-const queries first fill an absent list with defaults, while
 * SetTag and GetTag work on what is there. Single lookups and updates use the first record of a
 * source.
 */
#include "toolkit/console_tag_enabler_object.h"

namespace cf {

void ConsoleTagEnablerObject::TagEnabler::Describe(TypeBuilder<TagEnabler>& type) {
  type.Named("Drune.Logging.ConsoleTagEnablerObject.TagEnabler")
      .Field("source", &TagEnabler::source)
      .Field("enabled", &TagEnabler::enabled);
}

void ConsoleTagEnablerObject::Describe(TypeBuilder<ConsoleTagEnablerObject>& type) {
  type.Named("Drune.Logging.ConsoleTagEnablerObject")
      .Base<Asset>()
      .Field("tagsEnabled", &ConsoleTagEnablerObject::tagsEnabled)
      .Field("customFlagKey", &ConsoleTagEnablerObject::customFlagKey)
      .Field("customTagsEnabled", &ConsoleTagEnablerObject::customTagsEnabled)
      .Method("EnableTag", &ConsoleTagEnablerObject::EnableTag)
      .Method("SetAllTags", &ConsoleTagEnablerObject::SetAllTags)
      .Method("CreateDictionary", &ConsoleTagEnablerObject::CreateDictionary);
}

void ConsoleTagEnablerObject::EnsureList() {
  // An empty list counts as present and is not refilled; its sources then read as off.
  if (!tagsEnabled) CreateDictionary();
}

void ConsoleTagEnablerObject::EnableTag(LogSource source, bool enabled) {
  EnsureList();
  SetTag(source, enabled);
}

void ConsoleTagEnablerObject::SetTag(LogSource source, bool enabled) {
  // Unlike EnableTag, this starts from an empty list, so only the given source gets a record and
  // the free-tag switch stays as it is.
  if (!tagsEnabled) tagsEnabled.emplace();
  for (TagEnabler& tag : *tagsEnabled)
    if (tag.source == source) {
      tag.enabled = enabled;
      return;
    }
  tagsEnabled->emplace_back(source, enabled);
}

std::optional<ConsoleTagEnablerObject::TagEnabler> ConsoleTagEnablerObject::GetTag(
    LogSource source) const {
  if (tagsEnabled)
    for (const TagEnabler& tag : *tagsEnabled)
      if (tag.source == source) return tag;
  return std::nullopt;
}

bool ConsoleTagEnablerObject::IsTagEnabled(LogSource source) {
  EnsureList();
  std::optional<TagEnabler> tag = GetTag(source);
  return tag && tag->enabled;
}

bool ConsoleTagEnablerObject::AreCustomTagsEnabled() {
  // Must come before the flag is read, since filling an absent list sets it: with no list and the
  // flag false, the answer is true.
  EnsureList();
  return customTagsEnabled;
}

std::map<ConsoleTagEnablerObject::LogSource, bool> ConsoleTagEnablerObject::GetTags() {
  EnsureList();
  std::map<LogSource, bool> tags;
  // Assignment overwrites, unlike the first-match lookup in GetTag.
  for (const TagEnabler& tag : *tagsEnabled) tags[tag.source] = tag.enabled;
  return tags;
}

void ConsoleTagEnablerObject::SetAllTags(bool enabled) {
  // Relies on the source values running without gaps from 0 to kSourceCount - 1.
  for (int value = 0; value < DruneLog::kSourceCount; ++value)
    EnableTag(static_cast<LogSource>(value), enabled);
}

void ConsoleTagEnablerObject::CreateDictionary() {
  tagsEnabled.emplace();
  for (int value = 0; value < DruneLog::kSourceCount; ++value)
    tagsEnabled->emplace_back(static_cast<LogSource>(value), false);
  customTagsEnabled = true;
}

}  // namespace cf
