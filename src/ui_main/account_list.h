#pragma once
// What the account list, its menu and the overview's status line show, as plain values.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui_main/toolkit/colors.h"

namespace omra {

struct AccountRowView {
  std::string user;
  colour::Rgba user_colour = 0;
  std::string server;
  colour::Rgba server_colour = 0;
  std::string status;
  colour::Rgba status_colour = 0;
};

AccountRowView account_row_view(std::string_view user, std::string_view server, std::string status,
                                bool has_client, bool selected);

// The menu's choice for this frame; the update carries it out after the list.
struct PendingAction {
  std::string_view id;  // one of the kAction* ids
  std::size_t row = 0;
};

inline constexpr std::string_view kActionSettings = "settings";
inline constexpr std::string_view kActionLogin = "login";
inline constexpr std::string_view kActionLogout = "logout";
inline constexpr std::string_view kActionRemove = "remove";

struct MenuItem {
  std::string label;
  std::string_view action;
};

// The row menu's buttons, top to bottom, for the account tag "user@server".
std::array<MenuItem, 4> account_menu_items(std::string_view tag);

// "{}@{}": the name of an account in the log, the filter and the menu.
std::string account_tag(std::string_view user, std::string_view server);

struct BadgeView {
  std::string name_line;  // "name · SERVER"
  std::string online;     // "● online" or "○ offline"
  std::optional<std::string> round_line;
};

BadgeView online_badge_view(std::string_view name, std::string_view server, bool has_client,
                            bool running, std::uint64_t round_counter);

}  // namespace omra
