#pragma once
// The proxy named in the environment, shared by the web API client and the realtime link.

#include <string>

namespace omra {

// The first of HTTPS_PROXY, https_proxy, ALL_PROXY, all_proxy that is set to valid UTF-8
// decides; the rest are not read. Empty means a direct connection (also when none is set).
std::string proxy_from_environment();

}  // namespace omra
