#pragma once
// The research card of the section "ng": one check box per technology, grouped, with the
// account's level and what the technology does.

#include <cstdint>
#include <string_view>
#include <vector>

#include "data/json.h"

namespace omra {

void research_card_ui(Json& working, const Json* player);

// One technology row; a change updates `selected` and sets `changed`.
void tech_select_row_ui(bool checked, std::string_view name, bool& changed,
                        std::vector<std::int64_t>& selected, std::int64_t id, const Json& levels,
                        std::string_view description);

}  // namespace omra
