#include "data/proxy_env.h"

#include <cstdlib>

#include "data/utf8.h"

namespace omra {

std::string proxy_from_environment() {
  for (const char* name : {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || !is_valid_utf8(value)) continue;
    return value;
  }
  return {};
}

}  // namespace omra
