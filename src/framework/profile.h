#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/json.h"
#include "startup/framework_singleton.h"

namespace cf {

/// Base of every record kept in the save file: a reflected plain record
/// (`.Base<ProfileData>()` in its Describe), written by the record serialiser.
struct ProfileData {
  static void Describe(TypeBuilder<ProfileData>& type);
};

/// Owns the save file "data.json" in the data folder: one record of each record type, read once
/// when the component is created, handed out by type, and written whole, atomically, at each
/// Save. The file is
/// {"profiles":[{"className":"LevelProfileData","toSerializeStr":"{\"level\":3}"}]}: for each
/// record its type's simple name and its own compact JSON as a text.
///
/// A load never costs data: readable records load, elements naming no record type are written
/// back unchanged, and a file with anything unreadable in it is moved aside at once (see
/// SetAside), with one warning naming where it went; the next save writes what could be read.
/// A file that can be neither read nor moved aside is never written over in that run. A failed
/// write keeps the records in memory and warns once, until a write succeeds again. Main thread
/// only.
class Profile final : public Framework::Utils::Singleton<Profile> {
 public:
  static void Describe(TypeBuilder<Profile>& type);

  struct ProfileDesc {
    static void Describe(TypeBuilder<ProfileDesc>& type);
    std::string className;       ///< The record type's simple name.
    std::string toSerializeStr;  ///< The record's compact JSON; empty for none.
  };
  struct ProfileListDesc {
    static void Describe(TypeBuilder<ProfileListDesc>& type);
    std::vector<ProfileDesc> profiles;
  };

  static constexpr std::string_view FILE_DATA = "data.json";

  /// Reads the file; with none, the profile stays as it is. Runs when the component is created.
  void Load();
  /// The record of type T, made with its defaults (not saved) when there is none. Owners change
  /// the record in place and then call Save.
  template <class T>
  std::shared_ptr<T> GetData();
  /// Rewrites the file from the records and raises savedEvent. False when the file cannot be
  /// written: the records stay in memory, savedEvent is not raised, and only the first failure
  /// since the last good write is logged.
  bool Save();
  /// Forgets every record, saves {"profiles":[]} and raises clearedEvent. A development command.
  void Clear();

  const std::filesystem::path& FullPath() const { return fullPath; }
  /// The list last read or written.
  const ProfileListDesc& RawData() const { return rawData; }

  using ProfileDelegate = Event<>;
  ProfileDelegate savedEvent;
  ProfileDelegate loadedEvent;  ///< After a load that read everything in the file.
  ProfileDelegate clearedEvent;

 protected:
  void OnCreate() override;

 private:
  /// One element of the file, in file order, then records made since.
  struct Entry {
    const TypeInfo* type = nullptr;  ///< Null for an element kept as read.
    std::shared_ptr<void> record;    ///< The record, as its own type; may be null.
    JSONPtr kept;                    ///< An element naming no record type, written back as is.
  };

  Entry* Find(const TypeInfo& type);
  /// Stores `record` under its type, in place of an earlier record of it; returns it.
  std::shared_ptr<void> Store(const TypeInfo& type, std::shared_ptr<void> record);
  /// The record type named by a simple name, or null.
  const TypeInfo* RecordType(std::string_view className) const;
  void ReadElement(const JSONPtr& element);
  /// Notes the first reason the file cannot be read whole.
  void MarkUnreadable(const std::string& why);
  /// Moves the unreadable file aside, and says where to.
  void SetAsideUnreadable();

  std::filesystem::path fullPath;
  std::vector<Entry> typeToData;
  ProfileListDesc rawData;
  bool unreadable = false;    ///< The file last read holds something not read.
  std::string unreadableWhy;  ///< The first fault found in it.
  bool stuck = false;         ///< Unreadable and not movable: never written over in this run.
  bool warned = false;        ///< A failed write was reported; cleared by a good one.
};

template <class T>
std::shared_ptr<T> Profile::GetData() {
  static_assert(std::is_base_of_v<ProfileData, T> && std::is_default_constructible_v<T>);
  const TypeInfo& type = Engine::Current().Types().Get<T>();
  if (Entry* entry = Find(type); entry && entry->record)
    return std::static_pointer_cast<T>(entry->record);
  return std::static_pointer_cast<T>(Store(type, std::make_shared<T>()));
}

}  // namespace cf
