// Any environment value as a proxy: parsing never crashes, and what it yields makes a
// well-formed CONNECT request.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chat/proxy_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view value(reinterpret_cast<const char*>(data), size);
  const auto target = omra::parse_proxy_value(value);
  (void)omra::proxy_reply_opens_tunnel(value);
  if (!target) return 0;
  if (target->host.empty()) __builtin_trap();
  if (target->host.find('/') != std::string::npos) __builtin_trap();
  const std::string request = omra::proxy_connect_request(*target, "game.example", 443);
  // The credentials travel as Base64, so no byte of the value can break the request's lines.
  if (request.find("\r\n\r\n") != request.size() - 4) __builtin_trap();
  return 0;
}
