#pragma once
// Opening an address in the system's web browser.

#include <functional>
#include <string>
#include <string_view>

namespace omra {

// Why open_in_browser failed.
inline constexpr std::string_view kBrowserNotStarted = "xdg-open không chạy được";
// Why the browser did not open when xdg-open ran: its exit status ("no browser is set up").
inline constexpr std::string_view kBrowserExited = "xdg-open thoát với mã {}";

// Called on the thread that waits for the opener, with its exit status, when it fails: its
// exit code, or 128 plus the signal that ended it, as a shell tells it.
using BrowserFailed = std::function<void(int status)>;

// Starts "xdg-open" directly with the address as its single argument, so no shell ever reads
// the address. False when it could not be started; when it starts and later fails, `failed`
// is called.
bool open_in_browser(const std::string& url, const BrowserFailed& failed = {});

}  // namespace omra
