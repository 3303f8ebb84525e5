#pragma once
// The section buttons of the settings window: the game data's task groups, then "Thu Thập".

#include <string>
#include <string_view>

#include "data/json.h"

namespace omra {

inline constexpr std::string_view kCollectSection = "thu_thap";
inline constexpr std::string_view kOpenSection = "hn";

namespace section_text {
inline constexpr std::string_view kCollectButton = "{} Thu Thập";
inline constexpr std::string_view kCollectIcon = "🎒";
inline constexpr std::string_view kSave = "💾 Lưu cài đặt";
inline constexpr std::string_view kClose = "Đóng";
inline constexpr std::string_view kWindowTitle = "⚙ CÀI ĐẶT — {}";
}  // namespace section_text

// The icon in front of a section label; "•" for codes outside the table.
std::string_view section_icon(std::string_view code);
// "NC Mọi Thành" for "nt", "Quà Thiếu" for "qt", else the group's "ten".
std::string section_label(std::string_view code, const Json& group);
// "{icon} {label}" of one task group.
std::string section_button_text(const Json& group);
// "🎒 Thu Thập".
std::string collect_button_text();

}  // namespace omra
