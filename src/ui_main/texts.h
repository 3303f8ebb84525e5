/*
 * Holds every fixed string the main window shows or logs, as constexpr views grouped by panel. A
 * string with "{}" is a template: callers pass one value per slot, in order, to fill_template, so
 * changing the number of slots means changing each caller.
 */
#pragma once
// The main window's own texts. "{}" marks where a value goes (see fill_template). The font
// atlas bakes every character they use (see toolkit/glyph_ranges.h).

#include <string_view>

namespace omra::text {

inline constexpr std::string_view kWindowTitle = "Auto OMRA — Selvara Dorvale";
inline constexpr std::string_view kAppName = "Auto OMRA";

// Top bar.
inline constexpr std::string_view kOpenWeb = "🌐 Mở web game";
inline constexpr std::string_view kSaveConfig = "💾 Lưu cấu hình";
inline constexpr std::string_view kOpenWebFailed = "✖ Không mở được web game: {}.";

// Side panel groups.
inline constexpr std::string_view kGroupLogin = "ĐĂNG NHẬP / ĐĂNG KÝ";
inline constexpr std::string_view kGroupAccounts = "DANH SÁCH ACCOUNT";
inline constexpr std::string_view kGroupAuto = "AUTO";
inline constexpr std::string_view kAutoOnOpen = "Tự AUTO ALL khi mở tool";
inline constexpr std::string_view kRunningCount = "Đang auto: {} acc (song song)";

// Account form and registration form.
inline constexpr std::string_view kUser = "Tài khoản";
inline constexpr std::string_view kPassword = "Mật khẩu";
inline constexpr std::string_view kServer = "Máy chủ";
inline constexpr std::string_view kLogin = "Đăng nhập";
inline constexpr std::string_view kRegister = "Đăng ký";
inline constexpr std::string_view kClose = "Đóng";
inline constexpr std::string_view kRegisterTitle = "ĐĂNG KÝ TÀI KHOẢN";
// register_form_ui measures kLordName, kGender, kProfession and kRegion to size the label column,
// so a longer text here widens the whole form.
inline constexpr std::string_view kLordName = "Tên nhân vật";
// Shown as the hint inside the empty lord name field.
inline constexpr std::string_view kLordNameHint = "trống = tự sinh tên";
inline constexpr std::string_view kGender = "Giới tính";
inline constexpr std::string_view kProfession = "Nghề";
inline constexpr std::string_view kRegion = "Vùng khởi nghiệp";

// Account list and its menu.
inline constexpr std::string_view kColAccount = "Account";
inline constexpr std::string_view kColServer = "SV";
inline constexpr std::string_view kColStatus = "Trạng thái";
inline constexpr std::string_view kRowHover = "Chuột phải: Cài đặt · Đăng nhập · Đăng xuất · Xoá";
// The row's hover: the account tag, then kRowHover.
inline constexpr std::string_view kRowHoverWithTag = "{}\n{}";
inline constexpr std::string_view kMenuSettings = "⚙ Cài đặt — {}";
inline constexpr std::string_view kMenuLogin = "Đăng nhập";
inline constexpr std::string_view kMenuLogout = "Đăng xuất";
inline constexpr std::string_view kMenuRemove = "Xoá acc";

// Run controls.
inline constexpr std::string_view kIntervalLabel = "Mỗi vòng lặp cách nhau";
inline constexpr std::string_view kIntervalUnit = "phút";
// The two start buttons are filled green and blue; the stop buttons below are plain buttons.
inline constexpr std::string_view kStartSelected = "▶ Bắt đầu Auto";
inline constexpr std::string_view kStartAll = "▶▶ AUTO ALL";
inline constexpr std::string_view kStopSelected = "■ Dừng acc chọn";
inline constexpr std::string_view kStopAll = "■ Dừng tất cả";

// Overview.
inline constexpr std::string_view kOverview = "TỔNG QUAN";
inline constexpr std::string_view kNoAccount = "Chưa đăng nhập.";
// Filled with the account's user and its upper-cased server when there is no player document.
inline constexpr std::string_view kNotLoggedInLine = "{} · {} — chưa đăng nhập";
inline constexpr std::string_view kArmy = "QUÂN ĐỘI";
// Stands for a missing value: every value of a blank summary, a guild without a name and empty
// texts passed through or_dash.
inline constexpr std::string_view kDash = "—";
// Filled with the lord's name and the upper-cased server.
inline constexpr std::string_view kBadgeName = "{} · {}";
// kOnline and kOffline are chosen by whether the account has a client, not by whether it runs.
inline constexpr std::string_view kOnline = "● online";
inline constexpr std::string_view kOffline = "○ offline";
// Its one slot takes the account's round counter; the line exists only while the account runs.
inline constexpr std::string_view kRoundLine = "▶ Đang auto · vòng {}";

// Log panel.
inline constexpr std::string_view kLogHeading = "NHẬT KÝ";
inline constexpr std::string_view kLogMine = "Cá nhân";
inline constexpr std::string_view kLogAll = "Xem tất cả";

// Log lines written by the window.
inline constexpr std::string_view kLoggedOut = "Đã đăng xuất {}.";
inline constexpr std::string_view kRemoved = "Đã xoá {}.";
// Its slot takes the number of accounts start_all went through.
inline constexpr std::string_view kAutoAllStarted =
    "AUTO ALL: đã mở auto song song cho {} account.";
// No slot; logged once after stop_all has gone over every account.
inline constexpr std::string_view kAllStopped = "Đã dừng auto tất cả.";
// Its slot takes the account's user, logged just before spawn_register is called.
inline constexpr std::string_view kRegistering = "Đang đăng ký tài khoản {} ...";

}  // namespace omra::text
