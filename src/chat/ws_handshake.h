#pragma once
// The WebSocket upgrade: path, key, request and the checks on the server's reply.

#include <string>
#include <string_view>

#include "client/result.h"

namespace omra {

// Server prefix + realtime path + the token percent-encoded.
std::string upgrade_path(std::string_view prefix, std::string_view realtime_path,
                         std::string_view token);

// Base64 of 16 bytes from the system's cryptographic random source.
Result<std::string> make_websocket_key();

std::string upgrade_request(std::string_view path, std::string_view host, std::string_view key,
                            std::string_view origin);

// Base64(SHA-1(key + the protocol's GUID)).
std::string websocket_accept(std::string_view key);

// The reply head must be "HTTP/1.1 101", carry "Upgrade: websocket", a Connection header with
// the "upgrade" token, and the Accept value that belongs to our key.
Result<void> check_upgrade_reply(std::string_view reply, std::string_view key);

// A host name of letters, digits and hyphens in dot-separated labels, as TLS server names are.
bool is_valid_dns_name(std::string_view host);

}  // namespace omra
