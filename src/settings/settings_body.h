#pragma once
// The scrolling middle of the settings window: the cards of the chosen section.
// settings_body_logic.cpp says what the body shows and writes: switches in "vars", the
// appeasement threshold, the cards of phase switches per section, and the catalogue tasks of a
// section; settings_body.cpp draws the cards.

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/settings_editor.h"
#include "data/json.h"
#include "engine/switches.h"
#include "settings/choices.h"
#include "settings/settings_data.h"

namespace omra {

namespace body_text {
inline constexpr std::string_view kPha1Heading = "PHA 1 · THU THẬP";
inline constexpr std::string_view kThreshold = "Ngưỡng an dân";
inline constexpr std::string_view kThresholdHint = "dân tâm dưới mức này thì phát lương";
inline constexpr std::string_view kSell = "Bán đồ thừa";
inline constexpr std::string_view kSellHint = "tên/mã vật phẩm, cách nhau dấu phẩy";
inline constexpr std::string_view kTroops = "Danh sách lính";
inline constexpr std::string_view kTroopsHint = "dạng: Tên lính:số, …";
inline constexpr std::string_view kTroopsHeading = "MỤC TIÊU HUẤN LUYỆN";
}  // namespace body_text

inline constexpr double kDefaultThreshold = 70;

// A card of phase switches shown in one section.
struct SectionCard {
  std::string_view section;
  std::string_view heading;
  std::span<const std::string_view> keys;
};

namespace detail {
inline constexpr std::array<std::string_view, 2> kXd{"p2_tu_dong", "p2_sua_tuong"};
inline constexpr std::array<std::string_view, 3> kNcInner{"p2_chua_thuong", "p2_chieu_mo",
                                                          "p4_thanh_phu"};
inline constexpr std::array<std::string_view, 3> kNcEconomy{"p6_cho", "p6_hop_dong", "p6_bang"};
inline constexpr std::array<std::string_view, 6> kDnGenerals{
    "p3_xem_co_khi", "p3_mac_nhanh", "p3_nang_cap", "p3_lo_ren", "p3_than_tuong", "p3_ban_do"};
inline constexpr std::array<std::string_view, 5> kDnWorld{
    "p4_phong_hoa", "p4_mapnpc", "p4_mapnpc_refresh", "p4_don_tru", "p4_hanh_quan"};
inline constexpr std::array<std::string_view, 2> kTh{"p5_thap", "p5_thap_danh"};
inline constexpr std::array<std::string_view, 2> kBc{"p5_bat_chu", "p5_bat_chu_danh"};
inline constexpr std::array<std::string_view, 1> kHn{"p5_ty_vo"};
inline constexpr std::array<std::string_view, 5> kSk{"p5_su_kien", "p5_cu_diem", "p5_quoc_chien",
                                                     "p5_kvk", "p6_su_kien_panel"};
}  // namespace detail

inline constexpr std::array<SectionCard, 9> kSectionCards{{
    {"xd", "PHÁT TRIỂN THÀNH", detail::kXd},
    {"nc", "NỘI CHÍNH", detail::kNcInner},
    {"nc", "KINH TẾ", detail::kNcEconomy},
    {"dn", "TƯỚNG & TRANG BỊ", detail::kDnGenerals},
    {"dn", "THẾ GIỚI", detail::kDnWorld},
    {"th", "THÁP PHONG THẦN", detail::kTh},
    {"bc", "BẤT CHU SƠN", detail::kBc},
    {"hn", "TỶ VÕ", detail::kHn},
    {"sk", "HOẠT ĐỘNG", detail::kSk},
}};

// The card that ends with the sell row.
inline constexpr std::string_view kSellCardHeading = "TƯỚNG & TRANG BỊ";

// The phase switch row of a key (caption and default), from the round's table.
std::optional<SwitchRow> phase_switch_row(std::string_view key);

// "vars"[key] under the set rule when "vars" is an object holding it, else the default.
bool switch_shown(const Json& working, std::string_view key, bool default_on);
// "vars"[key] := on, making "vars" an object first when it is not one.
void set_switch(Json& working, std::string_view key, bool on);

// The top-level "nguong_an_dan" when it is a number, else 70.
double threshold_shown(const Json& working);
// Stored as an integer, truncated toward zero and saturated.
void set_threshold(Json& working, double value);

// The catalogue tasks whose "nhom" is `section`, in catalogue order.
std::vector<Json> find_by_nhom(const Json::array_t& viec, std::string_view section);

// Drawing.

void settings_body_ui(SettingsEditor& editor, Json& working, const GeneralChoices& generals,
                      const Json* player, const SettingsData& data);

}  // namespace omra
