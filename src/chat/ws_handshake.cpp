/*
 * Builds the client side of the WebSocket upgrade and checks the server's answer.
 * make_websocket_key draws 16 random bytes to use as upgrade_request's Sec-WebSocket-Key.
 * check_upgrade_reply needs that same key later, because it recomputes the expected
 * Sec-WebSocket-Accept with websocket_accept and compares the two. The anonymous helpers trim
 * spaces and tabs and look for a token in a comma-separated list, ignoring case. is_valid_dns_name
 * is a separate check on host names.
 */
#include "chat/ws_handshake.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>

#include "data/ascii.h"
#include "data/base64.h"
#include "data/percent_encode.h"

namespace omra {
namespace {

// Only spaces and tabs are removed; other whitespace stays.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Each comma-separated piece is trimmed and compared ignoring ASCII case, so "keep-alive, Upgrade"
// holds "upgrade".
bool has_token(std::string_view list, std::string_view token) {
  while (!list.empty()) {
    const auto comma = list.find(',');
    if (ascii_iequals(trim(list.substr(0, comma)), token)) return true;
    // Without this break, npos + 1 wraps to 0 and the loop would never end.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

std::string upgrade_path(std::string_view prefix, std::string_view realtime_path,
                         std::string_view token) {
  // Only the token is percent-encoded; the prefix and path are used as given.
  return std::string(prefix) + std::string(realtime_path) + percent_encode(token);
}

Result<std::string> make_websocket_key() {
  std::array<unsigned char, 16> bytes{};
  // RAND_bytes returns 1 on success; any other value becomes a local_failure result instead of a
  // key.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    return fail(ErrorKind::local_failure, "no random bytes for the WebSocket key");
  }
  // 16 bytes encode to 24 Base64 characters.
  return base64_encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string upgrade_request(std::string_view path, std::string_view host, std::string_view key,
                            std::string_view origin) {
  std::string r;
  r += "GET ";
  r += path;
  r += " HTTP/1.1\r\nHost: ";
  r += host;
  r += "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ";
  r += key;
  r += "\r\nSec-WebSocket-Version: 13\r\nOrigin: ";
  r += origin;
  // The blank line ends the request head; no body follows.
  r += "\r\n\r\n";
  return r;
}

std::string websocket_accept(std::string_view key) {
  // The fixed GUID that the WebSocket protocol appends to the key before hashing.
  const std::string input = std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(input.data(), input.size(), digest.data(), &size, EVP_sha1(), nullptr) != 1) {
    return {};
  }
  return base64_encode(std::string_view(reinterpret_cast<const char*>(digest.data()), size));
}

Result<void> check_upgrade_reply(std::string_view reply, std::string_view key) {
  // The first line is the status line; when the reply has no CRLF, line_end is npos and no header
  // lines are read.
  auto line_end = reply.find("\r\n");
  const std::string_view status = reply.substr(0, line_end);
  // Accepts "HTTP/1.1 101" either alone or followed by a space, so "HTTP/1.1 1010" is refused.
  if (status.substr(0, 12) != "HTTP/1.1 101" || (status.size() > 12 && status[12] != ' ')) {
    // The status is cut to 200 characters for the error message.
    return fail(ErrorKind::refused, "upgrade refused: " + std::string(status.substr(0, 200)));
  }
  bool upgrade = false;
  bool connection = false;
  std::string_view accept;
  bool have_accept = false;
  while (line_end != std::string_view::npos) {
    // Each line starts after the previous CRLF; when no further CRLF follows, the last line runs
    // to the end of the reply.
    const std::size_t start = line_end + 2;
    line_end = reply.find("\r\n", start);
    const std::string_view line = reply.substr(start, line_end - start);
    const auto colon = line.find(':');
    // Lines without a colon, including the blank line that ends the head, are skipped.
    if (colon == std::string_view::npos) continue;
    const std::string_view name = trim(line.substr(0, colon));
    const std::string_view value = trim(line.substr(colon + 1));
    if (ascii_iequals(name, "Upgrade")) {
      // A later Upgrade header overrides an earlier one.
      upgrade = ascii_iequals(value, "websocket");
    } else if (ascii_iequals(name, "Connection")) {
      // Any Connection header carrying the token is enough, and a later header never clears it.
      connection = connection || has_token(value, "upgrade");
    } else if (ascii_iequals(name, "Sec-WebSocket-Accept")) {
      // The last Sec-WebSocket-Accept wins; accept is a view into reply.
      accept = value;
      have_accept = true;
    }
  }
  if (!upgrade)
    return fail(ErrorKind::unexpected_reply, "upgrade reply without \"Upgrade: websocket\"");
  if (!connection)
    return fail(ErrorKind::unexpected_reply, "upgrade reply without \"Connection: upgrade\"");
  // have_accept tells a missing header apart from one that is present but empty.
  if (!have_accept || accept != websocket_accept(key)) {
    return fail(ErrorKind::unexpected_reply, "upgrade reply with a wrong Sec-WebSocket-Accept");
  }
  return {};
}

bool is_valid_dns_name(std::string_view host) {
  // One trailing dot, as in a fully qualified name, is dropped before the length checks.
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  // The 253-character limit applies to the name without that dot.
  if (host.empty() || host.size() > 253) return false;
  while (true) {
    const auto dot = host.find('.');
    const std::string_view label = host.substr(0, dot);
    // Each label has 1 to 63 characters and may not start or end with a hyphen, so "a..b" fails on
    // its empty label.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
      return false;
    }
    for (const char c : label) {
      const bool ok =
          (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
      if (!ok) return false;
    }
    // The last label has been checked.
    if (dot == std::string_view::npos) return true;
    host.remove_prefix(dot + 1);
  }
}

}  // namespace omra
