#pragma once
// One portrait download: an HTTPS GET with TLS verified, the proxy chosen from the environment,
// an overall time-out and a cap on the body.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace omra {

struct FetchOptions {
  std::chrono::milliseconds timeout{20000};
  // A longer body is cut at this length (and is then most likely no picture).
  std::size_t max_bytes = 2'000'000;
  // "" = direct.
  std::string proxy;
};

// The body of a reply below 400, cut at max_bytes; nothing on a transport error, a time-out,
// a status of 400 or above, or an empty body.
std::optional<std::string> fetch_body(const std::string& url, const FetchOptions& options);

}  // namespace omra
