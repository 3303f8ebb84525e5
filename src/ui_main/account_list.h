#pragma once
// The side panel's account list: a header, one row per account and the row's menu. The list
// draws (account_list.cpp) what the plain functions decide (account_list_logic.cpp): the rows'
// texts and colours, the row click, the menu's buttons and what they do.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "toolkit/colors.h"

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

// The row of the account at `row` (below the number of accounts), read when it is drawn.
AccountRowView account_row(const AppState& app, std::size_t row);

// A primary click on row i: select it and copy its credentials into the add-account form.
void select_row(AppState& app, std::size_t row);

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

// The row menu's buttons, top to bottom, for the account's tag (account_tag).
std::array<MenuItem, 4> account_menu_items(std::string_view tag);

// Carries out the menu's choice of this frame; the list has not changed since it was drawn.
void carry_out_account_action(AppState& app, const PendingAction& action);

// Drawing. The list reads and draws only the rows in view of its scroll area.
void account_list_header_ui();
void account_list_ui(AppState& app, std::optional<PendingAction>& pending);
void account_menu_ui(std::string_view tag, std::size_t row, std::optional<PendingAction>& pending);

}  // namespace omra
