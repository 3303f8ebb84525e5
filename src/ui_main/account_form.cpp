// Add-account form and its buttons.

#include "ui_main/account_form.h"

#include <imgui.h>

#include "toolkit/widgets.h"
#include "ui_main/account_fields.h"
#include "ui_main/texts.h"

namespace omra {
namespace {

// The width of each field.
constexpr float kFieldWidth = 170.0f;
// The gap between grid items, used on both axes and also inside the label column.
constexpr float kGridSpacing = 6.0f;

}  // namespace

void account_form_ui(AppState& app) {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kGridSpacing, kGridSpacing));
  // The widest label plus one gap, plus the window padding, because SameLine's position counts
  // from the window's left edge.
  const float column =
      account_fields_label_width() + kGridSpacing + ImGui::GetStyle().WindowPadding.x;
  AccountForm& form = app.account_form;
  // Enter in either field presses "Đăng nhập".
  const bool enter = account_fields_ui("add", {form.add_user, form.add_password, form.add_server},
                                       column, kFieldWidth);
  // The spacing is popped before the login, so only the form rows use the tighter grid.
  ImGui::PopStyleVar();
  if (enter) press_form_login(app);
}

void account_form_buttons_ui(AppState& app) {
  // The label constants are passed through .data() as C strings, so they must end in a zero.
  if (ui::filled_button(text::kLogin.data(), colour::kStartGreen)) press_form_login(app);
  ImGui::SameLine();
  if (ImGui::Button(text::kRegister.data())) press_form_register(app);
}

}  // namespace omra
