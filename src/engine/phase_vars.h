#pragma once
// The phase variables object: what the Pha 2 to Pha 6 drivers get from the settings each round.

#include <cstdint>
#include <string_view>

#include "data/json.h"

namespace omra {

// Default technologies of Pha 2 when the settings name none.
inline constexpr std::uint64_t kDefaultTech[] = {31, 32, 33, 34};

// The "troops" text ("Trường Kích Binh: 80, kỵ binh:10") as troop id (decimal text) → count.
// Names are matched loosely against the troop table; unknown names are dropped, a bad count
// is 0 and a later piece for the same troop wins.
Json troop_targets(std::string_view text);

// The "sell" text as its comma-separated, trimmed, non-empty pieces.
Json sell_tokens(std::string_view text);

// Every Pha 2 to Pha 6 switch (settings "vars" under the set rule, else the table default),
// "p2_tech", "p2_muc_tieu_linh" and "p3_ban_tokens"; nothing else of "vars".
Json phase_vars(const Json& cfg);

}  // namespace omra
