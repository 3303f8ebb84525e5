// Add-account form and its buttons.

#include "ui_main/account_form.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "ui_main/server_table.h"
#include "ui_main/texts.h"
#include "ui_main/toolkit/widgets.h"

namespace omra {
namespace {

constexpr float kFieldWidth = 170.0f;
constexpr float kGridSpacing = 6.0f;

}  // namespace

void account_form_ui(AppState& app) {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kGridSpacing, kGridSpacing));
  const float column = std::max({ImGui::CalcTextSize(text::kUser.data()).x,
                                 ImGui::CalcTextSize(text::kPassword.data()).x,
                                 ImGui::CalcTextSize(text::kServer.data()).x}) +
                       kGridSpacing + ImGui::GetStyle().WindowPadding.x;

  // Enter in either field presses "Đăng nhập".
  bool enter = false;
  ui::form_label(text::kUser, column);
  ImGui::SetNextItemWidth(kFieldWidth);
  enter |= ImGui::InputText("##add_user", &app.add_user, ImGuiInputTextFlags_EnterReturnsTrue);

  ui::form_label(text::kPassword, column);
  ImGui::SetNextItemWidth(kFieldWidth);
  enter |= ImGui::InputText("##add_password", &app.add_password,
                            ImGuiInputTextFlags_Password | ImGuiInputTextFlags_EnterReturnsTrue);

  ui::form_label(text::kServer, column);
  ui::combo_box("##add_server", server_label(app.add_server), kFieldWidth,
                [&] { server_options_ui(app.add_server); });
  ImGui::PopStyleVar();
  if (enter) press_form_login(app);
}

void account_form_buttons_ui(AppState& app) {
  if (ui::filled_button(text::kLogin.data(), colour::kStartGreen)) press_form_login(app);
  ImGui::SameLine();
  if (ImGui::Button(text::kRegister.data())) press_form_register(app);
}

}  // namespace omra
