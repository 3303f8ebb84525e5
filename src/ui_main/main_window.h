#pragma once
// The per-frame update of the main window and what it asks of the window shell.

#include <functional>
#include <string>

#include "app/app_state.h"

namespace omra {

// The longest the window waits for a repaint, so state changed by other threads shows.
inline constexpr double kRepaintEverySeconds = 0.7;

struct FrameContext {
  // Seconds until the shell should draw the next frame even without input.
  double repaint_after = kRepaintEverySeconds;
  // Opens an address in the system's browser.
  std::function<void(const std::string& url)> open_url;
  // The settings window's step of the frame, run after the panels; it lives in a layer above
  // this one, so the program hands it in. Empty: no settings window.
  std::function<void(AppState&)> settings_window;

  void request_repaint_after(double seconds) {
    if (seconds < repaint_after) repaint_after = seconds;
  }
};

// Lays out the whole window from the state and starts the background work of this frame.
// Call between ImGui::NewFrame and ImGui::Render, on the window thread.
void update(AppState& app, FrameContext& frame);

}  // namespace omra
