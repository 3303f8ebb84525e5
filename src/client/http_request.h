#pragma once
// The one way every web API request goes: URL from the web origin and a path, the fixed header
// set, an optional JSON body, the reply as JSON, and every failure as a ClientError. A request
// that only reads goes on the wire up to three times, its redirects counted; one that may
// change game state, once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/result.h"
#include "data/json.h"

namespace omra {

struct Client;

inline constexpr std::string_view kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/126.0.0.0 Safari/537.36";

enum class HttpMethod : std::uint8_t { get, post };

// How often a request may go on the wire.
enum class SendRule : std::uint8_t {
  // It only reads: sent up to three times, back to back, while the network fails; each redirect
  // it follows to the origin takes one of the three.
  read,
  // It may change game state: sent once, and a reply lost after sending is a lost write.
  write,
};

// `token` present adds "Authorization: Bearer <token>" (also when it is empty); a GET sends no
// body. No lock of the client is taken.
Result<Json> http_request(Client& client, HttpMethod method, std::string_view path,
                          const std::optional<Json>& body, const std::optional<std::string>& token,
                          SendRule rule);

// The result of a reply read whole, its body read as a browser reads it: below 400 its JSON
// (null for an empty body, an error for a body that is not JSON), else the ClientError built
// from its "message" and "code". A body nested past the cap fails as a reply too deep to read.
Result<Json> reply_result(long status, std::string_view body);

// The ClientError of a reply with status 400 or more, from its parsed body (null if not JSON).
ClientError error_reply(long status, const Json& body);

// The two texts of a request that got no reply.
std::string network_error_text(std::string_view description);
std::string lost_write_text(std::string_view description);

}  // namespace omra
