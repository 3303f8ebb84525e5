#pragma once
// The program's main routine: the window options, and the creator that prepares the toolkit
// and builds the application record.

#include "app/app_state.h"
#include "toolkit/window_shell.h"
#include "ui_main/main_window.h"

namespace omra {

WindowOptions main_window_options();

// Installs the built-in fonts and the dark colour scheme in the context, builds the
// application record and returns its per-frame update, which runs `settings_window` as the
// frame's settings step when it is given. The record is never destroyed: threads may still hold
// what it shares when the window closes.
FrameFn create_app(ImGuiContext* ctx, SettingsStep settings_window = {});

// Installs the fonts and colours alone (also used by headless tests and benchmarks).
void prepare_toolkit(ImGuiContext* ctx);

// Runs the window until it is closed; 0 then, or the shell's failure.
int app_main(SettingsStep settings_window = {});

}  // namespace omra
