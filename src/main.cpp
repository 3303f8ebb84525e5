// Auto OMRA: one window that plays many game accounts at once.

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "ui_main/app_main.h"

int main() {
  const int rc = omra::app_main();
  // Nothing is saved at exit. Worker and job threads may still be running and hold shared
  // records, so the process leaves without running static destructors.
  std::cout.flush();
  std::fflush(stdout);
  std::_Exit(rc);
}
