/*
 * Answers no for every address, without looking at it.
 */
#include "toolkit/open_url.h"

namespace cf::OpenURL {

bool CanOpenURL(std::string_view) { return false; }

}  // namespace cf::OpenURL
