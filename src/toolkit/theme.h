#pragma once
// The toolkit's colours for the program: its dark theme, with the windows and pop-ups over the
// main window (settings, registration, menus, lists, tooltips) opaque, so the log and chat
// lines behind never show through them.

namespace omra::ui {

// Sets the current context's style.
void apply_theme();

}  // namespace omra::ui
