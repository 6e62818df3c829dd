#pragma once

#include <string_view>

/// Opening addresses in another application.
namespace cf::OpenURL {

/// False: the game opens no address in another application.
bool CanOpenURL(std::string_view url);

}  // namespace cf::OpenURL
