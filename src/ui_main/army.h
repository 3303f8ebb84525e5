#pragma once
// The overview's army grid: soldiers per troop type over all cities, in the troop table's order.
// army_logic.cpp counts them, army.cpp draws the grid.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/json.h"
#include "toolkit/colors.h"

namespace omra {

// Troop id -> soldiers, summed over every city's "soldiers" list.
using ArmyCounts = std::map<std::int64_t, std::int64_t>;

ArmyCounts army_counts(const Json& player);

inline constexpr int kArmyColumns = 4;

struct ArmyCell {
  std::string label;  // "name:"
  std::string count;  // grouped in thousands
  colour::Rgba box = 0;
  bool ends_row = false;             // the grid row ends after this cell
  std::vector<std::string> shorter;  // the count's shorter forms (shorter_forms)
};

// One cell per troop of the table, in its order; ids not in the table are not shown.
std::vector<ArmyCell> army_cells(const ArmyCounts& counts);

// Drawing.
void army_grid_ui(const std::vector<ArmyCell>& cells);
void army_cell_ui(const ArmyCell& cell);

}  // namespace omra
