#pragma once
// The registration window: the form with the lord's choices and its two buttons. The window
// draws (registration.cpp) what registration_logic.cpp decides: the choices' labels, the
// stored lord choices and the start of the registration.

#include <cstdint>
#include <string>

#include "app/app_state.h"
#include "data/json.h"

namespace omra {

// "{} · {}" of the profession's class and attribute; a value outside the table shows row 0.
std::string profession_label(std::int64_t profession);
// The region's name; a value outside 1 to 16 shows "Kinh Châu".
std::string region_label(std::int64_t area);
std::string gender_label(std::int64_t gender);

// The "tao_nv" object the registration stores: the name trimmed, the three choices as they are.
Json lord_choices(const RegistrationForm& reg);

// "Đăng ký" of the window: with a user name, adds (or finds) the account, selects it, stores
// its lord choices, logs the start line, starts the registration job and closes the window.
// Returns whether a registration was started.
bool request_registration(AppState& app);

// Drawing; the buttons only report their clicks, which the update carries out.
struct RegisterClicks {
  bool register_clicked = false;
  bool close_clicked = false;
};
// Enter in a text field of the form counts as a click on "Đăng ký".
void register_window_ui(AppState& app, RegisterClicks& clicks);
// True when Enter was pressed in one of its text fields.
bool register_form_ui(AppState& app);
void register_buttons_ui(RegisterClicks& clicks);
void gender_options_ui(std::int64_t& gender);
void profession_options_ui(std::int64_t& profession);
void region_options_ui(std::int64_t& area);

}  // namespace omra
