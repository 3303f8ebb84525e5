// Registration window: the form and its two buttons; the update carries the buttons out.

#include "ui_main/registration.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <functional>

#include "app/lord_tables.h"
#include "toolkit/widgets.h"
#include "ui_main/account_fields.h"
#include "ui_main/texts.h"

namespace omra {
namespace {

// Width of every input and combo box on the form; it goes to account_fields_ui as well, so all
// fields line up in one column.
constexpr float kFieldWidth = 250.0f;
constexpr float kGridSpacing = 8.0f;

void combo(const char* id, const std::string& shown, const std::function<void()>& options) {
  ui::combo_box(id, shown, kFieldWidth, options);
}

// One selectable per choice: it is highlighted when the target already holds value, and a click
// writes value straight into the target, which is the form's own field.
void option(const std::string& label, std::int64_t value, std::int64_t& target) {
  if (ImGui::Selectable(label.c_str(), target == value)) target = value;
}

}  // namespace

// Enter in a text field sets the same flag as the button, so the update treats both alike; if both
// happen in one frame the flag is simply true.
void register_window_ui(AppState& app, RegisterClicks& clicks) {
  if (register_form_ui(app)) clicks.register_clicked = true;
  ui::space(12.0f);
  register_buttons_ui(clicks);
}

// The label column is the widest of the account fields' labels and the four lord labels, plus one
// grid gap and the window padding; a widest label of 100 gives 100 + 8 + padding.
bool register_form_ui(AppState& app) {
  // This push is matched by the PopStyleVar before the return; the function has no early return,
  // so the style stack stays balanced.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kGridSpacing, kGridSpacing));
  float column = account_fields_label_width();
  for (std::string_view l : {text::kLordName, text::kGender, text::kProfession, text::kRegion}) {
    column = std::max(column, ImGui::CalcTextSize(l.data(), l.data() + l.size()).x);
  }
  column += kGridSpacing + ImGui::GetStyle().WindowPadding.x;

  RegistrationForm& reg = app.registration;
  bool enter = account_fields_ui("reg", {reg.reg_user, reg.reg_password, reg.reg_server}, column,
                                 kFieldWidth);

  ui::form_label(text::kLordName, column);
  ImGui::SetNextItemWidth(kFieldWidth);
  // The |= keeps an Enter from the account fields and adds one from the name field.
  enter |= ImGui::InputTextWithHint("##reg_name", text::kLordNameHint.data(), &reg.reg_name,
                                    ImGuiInputTextFlags_EnterReturnsTrue);

  ui::form_label(text::kGender, column);
  combo("##reg_gender", gender_label(reg.reg_gender), [&] { gender_options_ui(reg.reg_gender); });

  ui::form_label(text::kProfession, column);
  combo("##reg_profession", profession_label(reg.reg_profession),
        [&] { profession_options_ui(reg.reg_profession); });

  ui::form_label(text::kRegion, column);
  combo("##reg_area", region_label(reg.reg_area), [&] { region_options_ui(reg.reg_area); });
  ImGui::PopStyleVar();
  return enter;
}

void register_buttons_ui(RegisterClicks& clicks) {
  if (ui::filled_button(text::kRegister.data(), colour::kStartGreen)) {
    clicks.register_clicked = true;
  }
  ImGui::SameLine();
  if (ImGui::Button(text::kClose.data())) clicks.close_clicked = true;
}

void gender_options_ui(std::int64_t& gender) {
  // Value 1 is listed before 0, so it is the first option in the combo.
  option(gender_label(1), 1, gender);
  option(gender_label(0), 0, gender);
}

void profession_options_ui(std::int64_t& profession) {
  const auto count = static_cast<std::int64_t>(kProfessions.size());
  // Professions are 0-based indices into kProfessions.
  for (std::int64_t p = 0; p < count; ++p) option(profession_label(p), p, profession);
}

void region_options_ui(std::int64_t& area) {
  const auto count = static_cast<std::int64_t>(kRegions.size());
  // Regions are numbered from 1 to kRegions.size(), so 0 is never offered.
  for (std::int64_t a = 1; a <= count; ++a) option(region_label(a), a, area);
}

}  // namespace omra
