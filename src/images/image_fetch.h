#pragma once
// One portrait download: an HTTPS GET with TLS verified, through the proxy given (plain http to
// this machine goes direct, as every request of the game client does), an overall time-out, a
// cap on the body and up to kMaxRedirects redirects, each only to an https:// address.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace omra {

struct FetchOptions {
  std::chrono::milliseconds timeout{20000};
  // A longer body is cut at this length (and is then most likely no picture).
  std::size_t max_bytes = 2'000'000;
  // "" = direct; plain http to this machine is always direct.
  std::string proxy;
  // PEM roots trusted in place of the system's ("" = the system's); tests use an authority of
  // their own.
  std::string ca_pem;
};

inline constexpr long kMaxRedirects = 5;

// The body of a reply below 400, cut at max_bytes, after the redirects; nothing on a transport
// error, a time-out, a status of 400 or above, an empty body, a redirect to anything but
// https:// or more than kMaxRedirects redirects.
std::optional<std::string> fetch_body(const std::string& url, const FetchOptions& options);

}  // namespace omra
