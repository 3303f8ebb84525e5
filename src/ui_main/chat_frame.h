#pragma once
// The chat's two places in the frame:
//   chat_frame_step(app)   keeps the selected account's link and takes in what it received;
//   chat_section_ui(app)   the end of the overview panel (header, history, input).

#include "app/app_state.h"

namespace omra {

void chat_frame_step(AppState& app);
void chat_section_ui(AppState& app);

}  // namespace omra
