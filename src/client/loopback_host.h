#pragma once
// Which hosts may be spoken to in plain http: only this machine itself.

#include <string_view>

namespace omra {

// `host` as the URL parser gives it: "localhost" (in any case), a dotted-decimal IPv4 literal
// in 127.0.0.0/8, or "[::1]". Names that merely look like these ("127.x.example",
// "localhost.example") are not loopback.
bool is_loopback_host(std::string_view host);

}  // namespace omra
