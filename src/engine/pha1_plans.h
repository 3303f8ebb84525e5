#pragma once
// What each Pha 1 collection task does with the state its query returned: which claims to send
// and, when none, the line that says why. Pure, so the rules are tested without a server.

#include <optional>
#include <string>
#include <vector>

#include "data/json.h"

namespace omra {

struct Pha1Claim {
  Json args;
  std::string label;
};

// Claims to send in order; `idle_line` is the "  · " line written when nothing is claimed.
// Both empty: the task ends without a line.
struct Pha1Plan {
  std::vector<Pha1Claim> claims;
  std::optional<std::string> idle_line;
};

Pha1Plan plan_online_gifts(const Json& state);
Pha1Plan plan_daily_gifts(const Json& state);
Pha1Plan plan_welfare(const Json& state);
Pha1Plan plan_mail(const Json& state);
Pha1Plan plan_checkin(const Json& state);

}  // namespace omra
