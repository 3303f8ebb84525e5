// Auto OMRA: one window that plays many game accounts at once.

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "client/sigpipe.h"
#include "data/process_start.h"
#include "settings/settings_window.h"
#include "ui_main/app_main.h"

int main(int, char** argv) {
  // Before anything else: the program may start itself again here.
  omra::start_process(argv);
  // Before any thread or socket exists: image downloads may run before the first login.
  omra::ignore_sigpipe();
  const int rc = omra::app_main(omra::settings_frame_step);
  // Nothing is saved at exit. Worker and job threads may still be running and hold shared
  // records, so the process leaves without running static destructors.
  std::cout.flush();
  std::fflush(stdout);
  std::_Exit(rc);
}
