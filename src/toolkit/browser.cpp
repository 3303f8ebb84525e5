/*
 * Starts xdg-open detached with the address as its argument, and reports a nonzero exit status
 * through the callback.
 */
#include "toolkit/browser.h"

#include "data/process.h"

namespace omra {

bool open_in_browser(const std::string& url, const BrowserFailed& failed) {
  return spawn_detached({"xdg-open", url}, [failed](int status) {
    if (status != 0 && failed) failed(status);
  });
}

}  // namespace omra
