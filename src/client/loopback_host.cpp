/*
 * Decides whether a host string names this machine by matching "localhost", "[::1]" or a 127.x.x.x
 * literal character by character, so a longer name that only starts like one never counts.
 */
#include "client/loopback_host.h"

#include <cctype>

#include "data/ascii.h"

namespace omra {
namespace {

// Four decimal parts of 1 to 3 digits, each at most 255, the first 127.
bool is_loopback_ipv4(std::string_view host) {
  int parts = 0;
  std::size_t at = 0;
  while (parts < 4) {
    std::size_t digits = 0;
    int value = 0;
    // Reading stops after a fourth digit, so a part such as "1270" is refused below and cannot
    // overflow value.
    while (at < host.size() && digits < 4 && std::isdigit(static_cast<unsigned char>(host[at]))) {
      value = value * 10 + (host[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || digits > 3 || value > 255) return false;
    if (parts == 0 && value != 127) return false;
    ++parts;
    if (parts == 4) break;
    if (at >= host.size() || host[at] != '.') return false;
    ++at;
  }
  // Anything after the fourth part, as in "127.0.0.1.example", makes this false.
  return at == host.size();
}

}  // namespace

bool is_loopback_host(std::string_view host) {
  return ascii_iequals(host, "localhost") || host == "[::1]" || is_loopback_ipv4(host);
}

}  // namespace omra
