/*
 * Draws the user, password and server rows that both forms share. The labels share one column so
 * the fields line up, and each field's id is built from the form's id, so two forms can be shown
 * at once without their ids clashing.
 */
#include "ui_main/account_fields.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "toolkit/widgets.h"
#include "ui_main/server_table.h"
#include "ui_main/texts.h"

namespace omra {
namespace {

std::string field_id(std::string_view form, std::string_view field) {
  std::string id = "##";
  id.append(form).append("_").append(field);
  return id;
}

}  // namespace

// Measured in the current font, so it must be called with the font the labels will use.
float account_fields_label_width() {
  float width = 0;
  for (std::string_view l : {text::kUser, text::kPassword, text::kServer})
    width = std::max(width, ImGui::CalcTextSize(l.data(), l.data() + l.size()).x);
  return width;
}

bool account_fields_ui(std::string_view id, AccountFields fields, float column, float width) {
  constexpr ImGuiInputTextFlags kEnter = ImGuiInputTextFlags_EnterReturnsTrue;
  bool enter = false;
  ui::form_label(text::kUser, column);
  ImGui::SetNextItemWidth(width);
  // `enter |=` counts Enter from either text field; the server combo adds nothing to it.
  enter |= ImGui::InputText(field_id(id, "user").c_str(), &fields.user, kEnter);

  ui::form_label(text::kPassword, column);
  ImGui::SetNextItemWidth(width);
  enter |= ImGui::InputText(field_id(id, "password").c_str(), &fields.password,
                            ImGuiInputTextFlags_Password | kEnter);

  ui::form_label(text::kServer, column);
  // The server reference is handed to server_options_ui, which fills the open list.
  ui::combo_box(field_id(id, "server").c_str(), server_label(fields.server), width,
                [&] { server_options_ui(fields.server); });
  return enter;
}

}  // namespace omra
