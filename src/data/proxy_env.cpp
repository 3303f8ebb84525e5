#include "data/proxy_env.h"

#include <cstdlib>

#include "data/utf8.h"

namespace omra {

std::string proxy_from_environment() {
  for (const char* name : {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) {
    // Nothing in the program changes its environment, so reading it from any thread is safe.
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe)
    if (value == nullptr || !is_valid_utf8(value)) continue;
    return value;
  }
  return {};
}

}  // namespace omra
