#pragma once
// Standard Base64 (RFC 4648 alphabet, with padding).

#include <optional>
#include <string>
#include <string_view>

namespace omra {

std::string base64_encode(std::string_view bytes);

// Nothing for text that is not padded standard Base64 (white space is not skipped).
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace omra
