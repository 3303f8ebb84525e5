/*
 * Reports on standard error why a needed thread could not be started, with the system's reason
 * text, then aborts the program.
 */
#include "data/detached_thread.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace omra::detail {

void abort_without_thread(std::string_view what, std::error_code error) {
  const std::string reason = error.message();
  std::fprintf(stderr, "Không tạo được %.*s: %s\n", static_cast<int>(what.size()), what.data(),
               reason.c_str());
  std::abort();
}

}  // namespace omra::detail
