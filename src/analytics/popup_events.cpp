/*
 * Reports a shown pop-up as one gameplay event with the number 1, its name and location passed
 * along as parameters.
 */
#include "analytics/popup_events.h"

#include "analytics/analytics_center.h"

namespace cf {

void PopupEvents::ShowPopup(const std::string& name, const std::string& location) {
  AnalyticsCenter::OfServices().SendGamePlayEvent("show popup", 1,
                                                  {{"name", name}, {"location", location}});
}

void PopupEvents::ShowRatingPopUp(const std::string& location) { ShowPopup("rating", location); }

}  // namespace cf
