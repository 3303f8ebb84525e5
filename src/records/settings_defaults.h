#pragma once
// The settings object of one account completed with every member the rest of the program reads,
// so no reader supplies a default of its own.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/json.h"

namespace omra {

inline constexpr std::string_view kDefaultTroops = "Trường Kích Binh:50";
inline constexpr std::int64_t kDefaultAppeaseThreshold = 70;

// The technologies researched when the account chose none.
Json default_p2_tech();

// A new object with exactly the members "chon", "nguong_an_dan", "nha_cap", "nha_dang",
// "p2_tech", "sell", "tao_nv" (only when the input has it), "troops", "ts", "tuong_ds", "vars"
// and "xu"; "ts" holds one member per task of the catalogue. Never fails; the input is not
// changed; a non-object input gives all defaults.
Json normalize_cfg(const Json& input);

// The same with the catalogue given (tests, and the loader before the document is forced).
Json normalize_cfg(const Json& input, const Json::array_t& catalogue,
                   Json (*defaults)(const std::string& code));

}  // namespace omra
