#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/form_file.h"
#include "cloud/application.h"
#include "engine/core/json.h"
#include "engine/core/promise.h"

namespace cf {

/// Selects, caches and updates the application records of ApplicationSettings. The running game
/// only reads the selected one. One per engine. Main thread.
class ApplicationController {
 public:
  /// Reads the selected application once, keeping nothing.
  static void Init(bool isAdmin);
  static std::shared_ptr<Application> GetSelectedApplication();
  static std::shared_ptr<Application> GetOne(const std::string& slug);
  /// The stored record, now selected and current; none when there is none.
  static std::shared_ptr<Application> SelectApplication(const std::string& slug);
  /// Stores the record's text under its slug, selecting it when asked.
  static void CacheApp(const Application& application, bool selected, bool save);
  static void CacheApp(const std::shared_ptr<JSONObject>& json, bool selected, bool save);
  /// Applies `data` to the selected record, caches it and sends it, with the file, as a member
  /// call. Rejects at once when no application is selected.
  static Promise<std::shared_ptr<Application>> UpdateApplication(
      const std::shared_ptr<JSONObject>& data, const std::optional<FormFile>& file = std::nullopt);
  static void DeselectApplication();
  static void RemoveAllApplications();

  /// The record last selected or updated; none at start.
  static std::shared_ptr<Application>& Current();
};

}  // namespace cf
