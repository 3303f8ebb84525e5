#pragma once
// The twenty figures of the overview, in four groups of five, from one player document:
// summary_logic.cpp reads them, summary.cpp draws them as four columns of labelled boxes.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/json.h"

namespace omra {

struct SummaryRow {
  std::string label;
  std::string value;
  std::string_view colour;  // "green", "orange", "purple", "peach" or "grey"
  // A figure's shorter forms, for a box too narrow for it (shorter_forms); none for a text.
  std::vector<std::string> shorter;
};

using SummaryGroup = std::array<SummaryRow, 5>;
using Summary = std::array<SummaryGroup, 4>;

// The four columns side by side: each 175 wide inside its frame's margins of 6, 6 apart.
inline constexpr float kSummaryWidth = 4 * (175.0f + 2 * 6.0f) + 3 * 6.0f;

// Never fails: any value is accepted, a non-object reads as having no members.
Summary account_summary(const Json& player);

// The same rows with every value replaced by the dash, for an account without a document.
Summary blank_summary();

// Drawing.
void summary_columns_ui(const Summary& summary);
void summary_grid_ui(int column, const SummaryGroup& group);
void summary_rows_ui(const SummaryGroup& group);

}  // namespace omra
