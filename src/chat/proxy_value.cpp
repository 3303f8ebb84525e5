#include "chat/proxy_value.h"

#include <charconv>

#include "data/ascii.h"
#include "data/base64.h"

namespace omra {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An unsigned 16-bit decimal port, one leading "+" allowed.
std::optional<std::uint16_t> parse_port(std::string_view text) {
  // from_chars into a 16-bit value fails on 65536 and above, and the end check rejects trailing
  // text. For example, "+8080" gives 8080, while "80x" gives nothing.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint16_t port = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return port;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
        hex_digit(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

Result<ProxyTarget> parse_proxy_value(std::string_view value) {
  std::string_view rest = value;
  if (const auto scheme_end = value.find("://"); scheme_end != std::string_view::npos) {
    const std::string_view scheme = value.substr(0, scheme_end);
    if (!ascii_iequals(scheme, "http")) {
      return fail(ErrorKind::bad_setting, "proxy scheme \"" + std::string(scheme) +
                                              "\" cannot carry a tunnel; use http://");
    }
    rest = value.substr(scheme_end + 3);
  }
  ProxyTarget target;
  std::string_view hostport = rest;
  // The last "@" splits, so an unencoded "@" in the password stays in the credentials: "u:p@x@h:1"
  // gives credentials "u:p@x" and host "h".
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) {
    const std::string_view cred = rest.substr(0, at);
    hostport = rest.substr(at + 1);
    // Decoded separately, so an encoded ":" in the user name does not move the split.
    if (const auto colon = cred.find(':'); colon != std::string_view::npos) {
      target.credentials =
          percent_decode(cred.substr(0, colon)) + ":" + percent_decode(cred.substr(colon + 1));
    } else {
      target.credentials = percent_decode(cred);
    }
  }
  if (const auto slash = hostport.find('/'); slash != std::string_view::npos) {
    hostport = hostport.substr(0, slash);
  }
  std::string_view host = hostport;
  // Only a valid port after the last ":" splits it off; otherwise the host keeps the colon and the
  // port stays as ProxyTarget sets it. For example, "[::1]:3128" gives host "::1" and port 3128,
  // and "[::1]" alone gives host "::1".
  if (const auto colon = hostport.rfind(':'); colon != std::string_view::npos) {
    if (const auto port = parse_port(hostport.substr(colon + 1))) {
      host = hostport.substr(0, colon);
      target.port = *port;
    }
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  if (host.empty()) return fail(ErrorKind::bad_setting, "proxy value names no host");
  target.host = std::string(host);
  return target;
}

std::string proxy_connect_request(const ProxyTarget& proxy, std::string_view host,
                                  std::uint16_t port) {
  const std::string authority = std::string(host) + ":" + std::to_string(port);
  std::string request = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n";
  if (proxy.credentials) {
    request += "Proxy-Authorization: Basic " + base64_encode(*proxy.credentials) + "\r\n";
  }
  request += "\r\n";
  return request;
}

// For example, "HTTP/1.1 200 Connection established" and a bare twelve-character "HTTP/1.0 204"
// pass, while "HTTP/1.1 407" and "HTTP/2 200" fail.
bool proxy_reply_opens_tunnel(std::string_view reply) {
  // "HTTP/1." digit, one space, three digits of which the first is 2, then a space or the end
  // of the line.
  if (reply.size() < 12 || reply.substr(0, 7) != "HTTP/1.") return false;
  if (reply[7] < '0' || reply[7] > '9' || reply[8] != ' ') return false;
  if (reply[9] != '2' || reply[10] < '0' || reply[10] > '9' || reply[11] < '0' || reply[11] > '9') {
    return false;
  }
  return reply.size() == 12 || reply[12] == ' ' || reply[12] == '\r' || reply[12] == '\n';
}

}  // namespace omra
