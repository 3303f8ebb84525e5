#pragma once
// The settings window's content: the section buttons (the game data's task groups, then
// "Thu Thập"), the body and the footer. settings_frame_logic.cpp names the sections;
// settings_frame.cpp draws the content.

#include <string>
#include <string_view>

#include "app/settings_editor.h"
#include "data/json.h"
#include "settings/choices.h"
#include "settings/settings_data.h"

namespace omra {

inline constexpr std::string_view kCollectSection = "thu_thap";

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

// Drawing.

// The window's whole content.
void settings_window_ui(SettingsEditor& editor, Json& working, const GeneralChoices& generals,
                        const Json* player, bool& save, bool& close, const SettingsData& data);
// The section buttons: the game data's groups, then "Thu Thập".
void settings_sections_ui(const Json::array_t& groups, std::string& section);
// "💾 Lưu cài đặt" and "Đóng".
void settings_buttons_ui(bool& save, bool& close);

}  // namespace omra
