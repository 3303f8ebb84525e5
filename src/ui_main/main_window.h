#pragma once
// The per-frame update of the main window.

#include <functional>

#include "app/app_state.h"
#include "toolkit/frame_context.h"

namespace omra {

// The settings window's step of the frame, run after the panels; it lives in a layer above
// this one, so the program hands it in. Empty: no settings window.
using SettingsStep = std::function<void(AppState&)>;

// Lays out the whole window from the state and starts the background work of this frame.
// Call between ImGui::NewFrame and ImGui::Render, on the window thread.
void update(AppState& app, FrameContext& frame, const SettingsStep& settings_window = {});

}  // namespace omra
