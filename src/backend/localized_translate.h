#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/promise.h"
#include "toolkit/json_based_class.h"

namespace cf {

/// One key's texts, by language code.
class WordTranslation : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// Not supported: throws NotImplementedError.
  std::shared_ptr<JSONObject> ToJSON() const override;
  std::string GetPageIndex(std::string_view key) const override;
  std::optional<std::string> TryGetTranslation(const std::string& language) const;
  /// "{code, text} " for each entry.
  std::string ToString() const;

  std::map<std::string, std::string> translations;
};

/// The translation table: key to its texts by language, from a local file in the static data
/// store or from a back-end route. A file's top object holds words ({code: text, ...}) and
/// groups (objects of words); a word in a group is keyed group + "_" + its own key. One per
/// engine. Main thread.
class LocalizedTranslate {
 public:
  /// The table, made and filled from `path` when there is none; none without a route or path.
  static LocalizedTranslate* Init(const std::optional<std::string>& route,
                                  const std::optional<std::string>& path);
  static bool IsInitialized();
  /// The key's text in `language` (none: the device's local code), else its English one; the
  /// key itself when the table lacks it. Throws without a table.
  static std::string GetLocalized(const std::string& key,
                                  const std::optional<std::string>& language = std::nullopt);
  /// `text` with each "{0}" replaced by `value`. Nothing else in the text is read as a format.
  static std::string WithValue(const std::string& text, const std::string& value);

  /// POSTs the route and, on a successful reply, replaces the table with its data. Resolves
  /// true only then; an error reply or a failure leaves the table as it was.
  Promise<bool> LoadBack(const std::optional<std::string>& route);
  /// Replaces the table with the flattened `json`; throws on two words of one key.
  void Fill(const JSONObject& json);

  std::map<std::string, std::shared_ptr<WordTranslation>> _translates;
  std::optional<std::string> _routeToBack;
  bool _backfailed = false;
};

}  // namespace cf
