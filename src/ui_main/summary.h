#pragma once
// The twenty figures of the overview, in four groups of five, from one player document:
// summary_logic.cpp reads them, summary.cpp draws them as four columns of labelled boxes.

#include <array>
#include <string>
#include <string_view>

#include "data/json.h"

namespace omra {

struct SummaryRow {
  std::string label;
  std::string value;
  std::string_view colour;  // "green", "orange", "purple", "peach" or "grey"
};

using SummaryGroup = std::array<SummaryRow, 5>;
using Summary = std::array<SummaryGroup, 4>;

// Never fails: any value is accepted, a non-object reads as having no members.
Summary account_summary(const Json& player);

// The same rows with every value replaced by the dash, for an account without a document.
Summary blank_summary();

// Drawing.
void summary_columns_ui(const Summary& summary);
void summary_grid_ui(int column, const SummaryGroup& group);
void summary_rows_ui(const SummaryGroup& group);

}  // namespace omra
