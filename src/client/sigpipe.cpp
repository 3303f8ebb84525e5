/*
 * Sets SIGPIPE to be ignored exactly once, even when several threads call together.
 */
#include "client/sigpipe.h"

#include <csignal>
#include <mutex>

namespace omra {

void ignore_sigpipe() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

}  // namespace omra
