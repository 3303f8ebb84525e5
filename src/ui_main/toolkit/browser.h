#pragma once
// Opening an address in the system's web browser.

#include <string>
#include <string_view>

namespace omra {

// Why open_in_browser failed.
inline constexpr std::string_view kBrowserNotStarted = "xdg-open không chạy được";

// Starts "xdg-open" directly with the address as its single argument, so no shell ever reads
// the address. False when it could not be started.
bool open_in_browser(const std::string& url);

}  // namespace omra
