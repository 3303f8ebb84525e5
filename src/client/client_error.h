#pragma once
// The error of every game-connection call: what the user is shown, plus the reply's code
// and HTTP status when there were any.

#include <cstdint>
#include <optional>
#include <string>

namespace omra {

struct ClientError {
  std::string message;
  std::optional<std::string> code;
  std::optional<std::uint16_t> status;

  // Only the message is ever printed; code and status are for callers that branch on them.
  const std::string& to_string() const { return message; }

  friend bool operator==(const ClientError&, const ClientError&) = default;
};

}  // namespace omra
