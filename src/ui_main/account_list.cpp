// Account list: header, one row per account, the row menu.

#include "ui_main/account_list.h"

#include <imgui.h>

#include <algorithm>

#include "data/unicode_text.h"
#include "records/account.h"
#include "toolkit/fonts.h"
#include "toolkit/format.h"
#include "toolkit/widgets.h"
#include "ui_main/texts.h"

namespace omra {
namespace {

// Column sizes in pixels; the header and every row use the same user and server widths so the
// header's labels sit over the row cells.
constexpr float kUserWidth = 96.0f;
constexpr float kServerWidth = 30.0f;
constexpr float kRowHeight = 17.0f;
constexpr float kHeaderHeight = 15.0f;
constexpr float kGridSpacingX = 6.0f;
constexpr float kGridSpacingY = 2.0f;

}  // namespace

// The header pushes the same grid spacing as the rows and pops it at the end, so nothing changes
// for later widgets; the status label has no fixed width because it is the last column.
void account_list_header_ui() {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kGridSpacingX, kGridSpacingY));
  ui::cell_text(text::kColAccount, ImGui::GetColorU32(ImGuiCol_Text),
                ImVec2(kUserWidth, kHeaderHeight), false);
  ImGui::SameLine();
  ui::cell_text(text::kColServer, ImGui::GetColorU32(ImGuiCol_Text),
                ImVec2(kServerWidth, kHeaderHeight), false);
  ImGui::SameLine();
  ui::text(text::kColStatus, colour::kHeaderGrey);
  ImGui::PopStyleVar();
}

// Clicks select a row at once, but a menu choice is only stored in `pending`, so the accounts are
// not changed (a removal, for example) while the clipper is still drawing rows by index.
void account_list_ui(AppState& app, std::optional<PendingAction>& pending) {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kGridSpacingX, kGridSpacingY));
  const auto row_ui = [&](std::size_t i) {
    const AccountRowView row = account_row(app, i);
    // Rows are told apart by position: the file may list the same account twice.
    ImGui::PushID(static_cast<int>(i));

    // The tag is made once per row and used both in the hover text and as the menu's input.
    const std::string tag = account_tag(*app.accounts[i]);
    const bool clicked = ui::selectable_cell(
        display_text(row.user), app.selected == i, ImVec2(kUserWidth, kRowHeight), row.user_colour,
        ui_fonts().strong, fill_template(text::kRowHoverWithTag, {tag, text::kRowHover}));
    if (ImGui::BeginPopupContextItem("account_menu")) {
      account_menu_ui(tag, i, pending);
      ImGui::EndPopup();
    }

    ImGui::SameLine();
    ui::cell_text(row.server, row.server_colour, ImVec2(kServerWidth, kRowHeight), false);
    ImGui::SameLine();
    // The status column takes the rest of the line; the 1-pixel floor keeps the size positive when
    // the window is too narrow to leave any room.
    ui::cell_text(row.status, row.status_colour,
                  ImVec2(std::max(ImGui::GetContentRegionAvail().x, 1.0f), kRowHeight), false);
    ImGui::PopID();

    // The selection is applied after the row is drawn, so the amber highlight shows from the next
    // frame.
    if (clicked) select_row(app, i);
  };
  // With thousands of accounts only the rows in view are read and drawn; the clipper keeps
  // the scroll height of all of them.
  ImGuiListClipper clipper;
  // The item height includes the pushed vertical spacing (17 + 2 = 19 px per row), so the rows the
  // clipper expects line up with the rows drawn.
  clipper.Begin(static_cast<int>(app.accounts.size()), kRowHeight + kGridSpacingY);
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
      row_ui(static_cast<std::size_t>(i));
  }
  ImGui::PopStyleVar();
}

void account_menu_ui(std::string_view tag, std::size_t row, std::optional<PendingAction>& pending) {
  for (const MenuItem& item : account_menu_items(tag)) {
    if (ImGui::Button(item.label.c_str())) {
      // Only the action id and row index are kept; carry_out_account_action looks the account up
      // again and checks that the index is still below the list size.
      pending = PendingAction{item.action, row};
      ImGui::CloseCurrentPopup();
    }
  }
}

}  // namespace omra
