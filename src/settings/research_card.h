#pragma once
// The research card of the section "ng": one check box per technology Pha 2 may research
// ("p2_tech"), grouped, with the account's level and what the technology does. The table is in
// display order; research_card_logic.cpp reads the selected list from the working copy and
// stores it, always in display order; research_card.cpp draws the card.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/json.h"

namespace omra {

struct TechRow {
  std::int64_t id;
  std::string_view name;
  std::string_view group;
  std::string_view description;
};

inline constexpr std::array<TechRow, 18> kTechTable{{
    {31, "Canh Vân thuật", "Kỹ Thuật", "Tăng 2%/cấp sản lượng nông trại"},
    {32, "Phạt Mộc thuật", "Kỹ Thuật", "Tăng 2%/cấp sản lượng xưởng gỗ"},
    {33, "Khai Thái thuật", "Kỹ Thuật", "Tăng 2%/cấp sản lượng khai thác đá"},
    {34, "Oa Quật thuật", "Kỹ Thuật", "Tăng 2%/cấp sản lượng khai thác mỏ đồng"},
    {35, "Điểm Kim thuật", "Kỹ Thuật", "Tăng 2%/cấp thuế thu"},
    {37, "Trúc Thành thuật", "Kỹ Thuật", "Tăng 2%/cấp tốc độ xây dựng"},
    {38, "Trữ Tàng thuật", "Kỹ Thuật", "Tăng 4%/cấp sức chứa kho"},
    {36, "Giá Ngự thuật", "Kỹ Thuật", "Tăng 2%/cấp tốc độ vận chuyển"},
    {39, "Luyện Binh thuật", "Quân Sự", "Tăng 2%/cấp tốc độ chiêu binh"},
    {44, "Hộ Thể thuật", "Quân Sự", "Tăng 2%/cấp phòng thủ của quân đội"},
    {40, "Cường Kích thuật", "Quân Sự", "Tăng 2%/cấp tấn công của quân đội"},
    {49, "Hành Vân thuật", "Quân Sự", "Tăng 2%/cấp tốc độ hành quân"},
    {45, "Lĩnh Binh thuật", "Tiên Thuật", "Tăng 2%/cấp giới hạn lĩnh binh của thần tiên"},
    {46, "Thí Thám tiên pháp", "Tiên Thuật", "Tăng 2%/cấp tỉ lệ trinh sát tiên pháp"},
    {47, "Thiên Lý Nhãn", "Tiên Thuật", "Tăng 2%/cấp tỉ lệ trinh sát tài nguyên"},
    {48, "Thuận Phong Nhĩ", "Tiên Thuật", "Tăng 2%/cấp tỉ lệ trinh sát quân đội"},
    {41, "Tiên Thể thuật", "Tiên Thuật", "Tăng 2%/cấp phòng thủ của bản thân thần tiên"},
    {42, "Thổ Nạp thuật", "Tiên Thuật", "Giảm 2%/cấp tiêu hao pháp lực của thần tiên"},
}};

namespace research_text {
inline constexpr std::string_view kHeading = "CÔNG NGHỆ";
inline constexpr std::string_view kLevel = "cấp {}/30 · {}";
}  // namespace research_text

// Row number in the table; 99 for an id outside it.
std::size_t tech_rank(std::int64_t id);

// "p2_tech" as ids: its integer elements in order, duplicates kept; 31 to 34 when it is
// missing or not an array.
std::vector<std::int64_t> selected_techs(const Json& working);

// Stable sort by display rank.
void sort_by_tech_order(std::vector<std::int64_t>& ids);

// A box changed: appended when ticked, every occurrence removed when cleared.
void toggle_tech(std::vector<std::int64_t>& selected, std::int64_t id, bool ticked);

// Writes the sorted list as "p2_tech".
void store_techs(Json& working, std::vector<std::int64_t> selected);

// "availableTechnologies"[id] of the player, 0 without one.
std::int64_t tech_level(const Json* player, std::int64_t id);

// Drawing.

void research_card_ui(Json& working, const Json* player);

// One technology row; a change updates `selected` and sets `changed`.
void tech_select_row_ui(bool checked, std::string_view name, bool& changed,
                        std::vector<std::int64_t>& selected, std::int64_t id, const Json& levels,
                        std::string_view description);

}  // namespace omra
