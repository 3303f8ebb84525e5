#pragma once
// The error of every game-connection call: what the user is shown, what went wrong, and the
// reply's code and HTTP status when there were any.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace omra {

// What went wrong, for callers and tests that branch on it; never shown.
enum class ErrorKind : std::uint8_t {
  // No reply: name resolution, connection, TLS, time-out, a connection lost before the reply.
  network,
  // A request that may have changed game state got no usable reply, for whatever reason, and
  // was not sent again: it may or may not have been done.
  lost_write,
  // An error status (400 or more, or a redirect that is not followed); `status` holds it.
  http_status,
  // A success reply whose body is not JSON.
  not_json,
  // A reply past the size cap.
  too_large,
  // A reply nested past the depth cap.
  too_deep,
  // The peer answered and said no: a command's "ok" false, a login without ticket or token, a
  // proxy's or the realtime server's refusal.
  refused,
  // An answer of a shape the call cannot use.
  unexpected_reply,
  // The portal does not offer the account's server.
  unknown_server,
  // An unusable setting: web origin, endpoints file, proxy value, realtime host, trust anchors.
  bad_setting,
  // The caller asked to stop.
  stopped,
  // A resource of this machine failed (random bytes, TLS objects).
  local_failure,
};

struct ClientError {
  // No default: every error says what kind it is.
  ClientError(ErrorKind kind, std::string message, std::optional<std::string> code = {},
              std::optional<std::uint16_t> status = {})
      : kind(kind), message(std::move(message)), code(std::move(code)), status(status) {}

  ErrorKind kind;
  std::string message;
  std::optional<std::string> code;
  std::optional<std::uint16_t> status;

  // Only the message is ever printed; kind, code and status are for callers that branch.
  const std::string& to_string() const { return message; }

  friend bool operator==(const ClientError&, const ClientError&) = default;
};

}  // namespace omra
