#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/api_response.h"
#include "cloud/dravo.h"
#include "engine/core/promise.h"

namespace cf {

/// The client of the publishing-account service, for a logged-in member: lists the
/// organisation's accounts (once, then from memory unless forced) and reads, sets or lets the
/// service choose an application's account for a platform. The service's address is the
/// settings' publishingUrl; with none, every call is refused at once. One per engine. Main
/// thread.
class DravoController {
 public:
  using List = std::vector<std::shared_ptr<Dravo>>;

  static void SetBaseUrl(std::string url);
  static const std::string& BASE_URL();

  static Promise<List> GetAll(bool force);
  static Promise<void> Init();
  static Promise<List> Refresh() { return GetAll(true); }
  static Promise<std::shared_ptr<Dravo>> GetAppDravo(const std::string& appSlug,
                                                     Dravo::PLATFORM platform);
  static Promise<std::shared_ptr<APIResponse>> Set(const std::string& dravoId,
                                                   const std::string& appSlug,
                                                   Dravo::PLATFORM platform);
  static Promise<std::shared_ptr<Dravo>> Choose(const std::string& appSlug,
                                                Dravo::PLATFORM platform);

  static bool IsInitialized();
  static const List& Dravos();
};

}  // namespace cf
