/*
 * Opens an address by starting xdg-open as a detached process.
 */
#include "ui_main/toolkit/browser.h"

#include "data/process.h"

namespace omra {

bool open_in_browser(const std::string& url) {
  return spawn_detached({"xdg-open", url});
}

}  // namespace omra
