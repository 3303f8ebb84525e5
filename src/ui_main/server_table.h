#pragma once
// The game's servers as the forms show them: one table for the labels and the option lists.

#include <array>
#include <string>
#include <string_view>

namespace omra {

struct ServerOption {
  std::string_view code;
  std::string_view label;
};

inline constexpr std::array<ServerOption, 4> kServerTable{{
    {"s1", "S1 · Triều Ca"},
    {"s2", "S2 · Tây Kỳ"},
    {"s3", "S3 · Máy chủ 3"},
    {"e1", "E1 · Chiến trường Phạt Trụ"},
}};

// The table's label for one of its codes (exact match); any other code upper-cased.
std::string server_label(std::string_view code);

// Drawing: the table's servers as the options of an open combo box; a choice sets the code.
void server_options_ui(std::string& server);

}  // namespace omra
