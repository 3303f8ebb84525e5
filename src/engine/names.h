#pragma once
// The game's fixed vocabulary: troop names, type names (buildings, resources, requirement
// kinds), resource labels and the resource line.

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/json.h"

namespace omra {

struct TroopRow {
  std::uint64_t id;
  std::string_view name;
};

// Ascending id. Training targets are matched against these rows in this order, and the
// overview's army grid lists them in it.
inline constexpr std::array<TroopRow, 25> kTroopTable{{
    {1000, "Trường Kích Binh"},
    {1001, "Đao Thuẫn Binh"},
    {1002, "Cung Tiễn Binh"},
    {1003, "Kỵ Binh"},
    {1010, "Yêu Tộc Trường Kích Binh"},
    {1011, "Yêu Tộc Đao Thuẫn Binh"},
    {1012, "Yêu Tộc Cung Tiễn Binh"},
    {1013, "Yêu Tộc Kỵ Binh"},
    {1020, "Man Tộc Trường Kích Binh"},
    {1021, "Man Tộc Đao Thuẫn Binh"},
    {1022, "Man Tộc Cung Tiễn Binh"},
    {1023, "Man Tộc Kỵ Binh"},
    {1030, "Tiên Tộc Trường Kích Binh"},
    {1031, "Tiên Tộc Đao Thuẫn Binh"},
    {1032, "Tiên Tộc Cung Tiễn Binh"},
    {1033, "Tiên Tộc Kỵ Binh"},
    {1040, "Thiên Đình Thương"},
    {1041, "Thiên Đình Đao"},
    {1042, "Thiên Đình Cung"},
    {1043, "Thiên Đình Kỵ"},
    {1050, "Âm Dương Thương"},
    {1051, "Âm Dương Đao"},
    {1052, "Âm Dương Cung"},
    {1053, "Âm Dương Kỵ"},
    {1063, "Cấm Vệ Quân"},
}};

// "#" and the id: how an id without a name is shown, signed or unsigned.
template <std::integral Id>
std::string unknown_id_text(Id id) {
  // Appending (not "#" + text) keeps g++ 12 at -O2 from a false -Wrestrict warning.
  std::string out = "#";
  out += std::to_string(id);
  return out;
}

// The row's name, or "#" and the id for an id outside the table.
std::string troop_name(std::uint64_t id);

// A building, resource or requirement-kind name, or "#" and the id.
std::string named_type_name(std::uint64_t id);

// "gold" → "vàng" and the other four resources; any other key unchanged.
std::string resource_label(std::string_view key);

// "label amount" for every non-zero numeric member, in key order, joined with ", ".
std::string resource_lines(const Json& resources);

}  // namespace omra
