#pragma once

#include <string>

namespace cf {

/// Pop-ups shown to the player, as gameplay events of the service host's analytics centre.
/// Main thread.
class PopupEvents {
 public:
  /// "show popup" with the pop-up's name and where it showed.
  static void ShowPopup(const std::string& name, const std::string& location);
  /// ShowPopup of the "rating" pop-up.
  static void ShowRatingPopUp(const std::string& location);
};

}  // namespace cf
