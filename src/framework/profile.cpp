#include "framework/profile.h"

#include <fmt/format.h>

#include "engine/core/file_io.h"
#include "engine/core/record_json.h"
#include "engine/core/value_types.h"

namespace cf {

void ProfileData::Describe(TypeBuilder<ProfileData>& type) {
  type.Named("Framework.Data.ProfileData");
}

void Profile::ProfileDesc::Describe(TypeBuilder<ProfileDesc>& type) {
  type.Named("Framework.Data.Profile.ProfileDesc")
      .Field("className", &ProfileDesc::className)
      .Field("toSerializeStr", &ProfileDesc::toSerializeStr);
}

void Profile::ProfileListDesc::Describe(TypeBuilder<ProfileListDesc>& type) {
  type.Named("Framework.Data.Profile.ProfileListDesc")
      .Field("profiles", &ProfileListDesc::profiles);
}

void Profile::Describe(TypeBuilder<Profile>& type) {
  type.Named("Framework.Data.Profile")
      .Base<Component>()
      .Method("Save", &Profile::Save)
      .Method("Clear", &Profile::Clear);
}

void Profile::OnCreate() {
  fullPath = Engine::Current().Options().dataFolder / std::string(FILE_DATA);
  Load();
}

Profile::Entry* Profile::Find(const TypeInfo& type) {
  for (Entry& entry : typeToData)
    if (entry.type == &type) return &entry;
  return nullptr;
}

std::shared_ptr<void> Profile::Store(const TypeInfo& type, std::shared_ptr<void> record) {
  if (Entry* entry = Find(type)) {
    entry->record = std::move(record);
    return entry->record;
  }
  typeToData.push_back(Entry{&type, std::move(record), nullptr});
  return typeToData.back().record;
}

const TypeInfo* Profile::RecordType(std::string_view className) const {
  // Only record types: a save file never makes anything but a record.
  TypeRegistry& types = Engine::Current().Types();
  const TypeInfo& base = types.Get<ProfileData>();
  for (const auto& type : types.All())
    if (type->GetKind() == TypeInfo::Kind::Record && type->SimpleName() == className &&
        type.get() != &base && type->IsA(base) && type->IsConstructible())
      return type.get();
  return nullptr;
}

void Profile::MarkUnreadable(const std::string& why) {
  if (!unreadable) unreadableWhy = why;
  unreadable = true;
}

void Profile::SetAsideUnreadable() {
  Log& log = Engine::Current().Logger();
  std::filesystem::path aside;
  try {
    if (!ReadFile(fullPath)) {  // gone meanwhile: nothing to keep
      unreadable = false;
      return;
    }
    aside = SetAside(fullPath);
  } catch (const FileError& error) {
    stuck = true;
    log.Warning(fmt::format(
        "[Profile] the save file {} cannot be read ({}) nor moved aside ({}); play goes on, but "
        "nothing is saved in this run",
        fullPath.string(), unreadableWhy, error.what()));
    return;
  }
  unreadable = false;
  log.Warning(
      fmt::format("[Profile] the save file {} cannot be read ({}); moved it to {}, and play goes "
                  "on with what could be read",
                  fullPath.string(), unreadableWhy, aside.string()));
}

void Profile::Load() {
  unreadable = stuck = false;
  unreadableWhy.clear();
  std::optional<std::string> text;
  try {
    text = ReadFile(fullPath);
  } catch (const FileError& error) {
    MarkUnreadable(error.what());
    SetAsideUnreadable();
    return;
  }
  if (!text) {
    rawData = {};
    return;
  }
  JSONPtr root;
  try {
    root = JSONNode::Parse(*text);
  } catch (const JSONParseError& error) {
    MarkUnreadable(fmt::format("it is no JSON: {}", error.what()));
    SetAsideUnreadable();
    return;
  }
  typeToData.clear();
  rawData = {};
  const JSONNode& profiles = (*root)["profiles"];
  if (!root->IsObject() || (!profiles.IsAbsent() && !profiles.IsArray())) {
    MarkUnreadable("it has no list of profiles");
    SetAsideUnreadable();
    return;
  }
  for (size_t i = 0; i < profiles.Count(); ++i) ReadElement(profiles.At(i));
  if (unreadable) {
    SetAsideUnreadable();
    return;
  }
  if (loadedEvent.HasSubscribers()) loadedEvent.Raise();
}

void Profile::ReadElement(const JSONPtr& shared) {
  const JSONNode& element = *shared;
  const JSONNode& className = element["className"];
  const JSONNode& text = element["toSerializeStr"];
  if (!element.IsObject() || (!className.IsAbsent() && !className.IsString()) ||
      (!text.IsAbsent() && !text.IsString())) {
    MarkUnreadable("a profile element is not {\"className\", \"toSerializeStr\"}");
    return;
  }
  const std::string name = className.Value();
  const TypeInfo* type = RecordType(name);
  if (!type) {
    // Another build's record, perhaps: kept as it is.
    Engine::Current().Logger().Warning(
        fmt::format("[Profile] no record type is named '{}'; its element is kept as it is.", name));
    typeToData.push_back(Entry{nullptr, nullptr, shared});
    return;
  }
  std::shared_ptr<void> record;
  const std::string serialized = text.Value();
  if (!serialized.empty()) {
    record = type->Construct();
    try {
      RecordFromJsonText(serialized, *type, record.get());
    } catch (const ContentError& error) {
      MarkUnreadable(fmt::format("the {} record cannot be read ({})", name, error.what()));
      return;
    }
  }
  rawData.profiles.push_back(ProfileDesc{name, serialized});
  Store(*type, std::move(record));
}

bool Profile::Save() {
  if (stuck) return false;
  TypeRegistry& types = Engine::Current().Types();
  const TypeInfo& descType = types.Get<ProfileDesc>();
  ProfileListDesc written;
  auto list = MakeJSONArray();
  WriteContext context;
  for (const Entry& entry : typeToData) {
    if (!entry.type) {
      list->Add(entry.kept);
      continue;
    }
    ProfileDesc desc{std::string(entry.type->SimpleName()),
                     entry.record ? RecordToJsonText(*entry.type, entry.record.get()) : ""};
    list->Add(WriteRecordFields(descType, &desc, context));
    written.profiles.push_back(std::move(desc));
  }
  auto root = MakeJSONObject();
  root->Set("profiles", list);
  try {
    std::error_code error;
    if (fullPath.has_parent_path())
      std::filesystem::create_directories(fullPath.parent_path(), error);
    if (error)
      throw FileError(fmt::format("cannot write {}: {}", fullPath.string(), error.message()));
    WriteFileAtomically(fullPath, root->ToString());
  } catch (const FileError& error) {
    if (!warned)
      Engine::Current().Logger().Warning(fmt::format(
          "[Profile] progress not saved: {}; it is kept, and written again at the next save",
          error.what()));
    warned = true;
    return false;
  }
  warned = false;
  rawData = std::move(written);
  if (savedEvent.HasSubscribers()) savedEvent.Raise();
  return true;
}

void Profile::Clear() {
  typeToData.clear();
  Save();
  if (clearedEvent.HasSubscribers()) clearedEvent.Raise();
}

}  // namespace cf
