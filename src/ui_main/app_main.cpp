/*
 * Starts the program: the window shell opens a window with the options built here and hands the
 * toolkit context to the creator. The creator installs the fonts and theme, builds the application
 * record and returns a per-frame closure that calls update on that record.
 */
#include "ui_main/app_main.h"

#include <imgui.h>

#include "app/startup.h"
#include "toolkit/fonts.h"
#include "toolkit/theme.h"
#include "toolkit/window_icon.h"
#include "ui_main/texts.h"

namespace omra {

WindowOptions main_window_options() {
  WindowOptions o;
  o.title = std::string(text::kWindowTitle);
  o.app_name = std::string(text::kAppName);
  o.width = 1280;
  o.height = 800;
  o.min_width = 1024;
  o.min_height = 640;
  o.icon = window_icon_pixels();
  o.icon_size = kIconSize;
  return o;
}

void prepare_toolkit(ImGuiContext* ctx) {
  ImGui::SetCurrentContext(ctx);
  ImGuiIO& io = ImGui::GetIO();
  // The fonts are built into the context's atlas before one of them is made the default font.
  const UiFonts fonts = build_ui_fonts(*io.Fonts);
  set_ui_fonts(fonts);
  io.FontDefault = fonts.body;
  ui::apply_theme();
}

FrameFn create_app(ImGuiContext* ctx, SettingsStep settings_window) {
  prepare_toolkit(ctx);
  // The record is released into a raw pointer that the closure captures, so it outlives the
  // window.
  AppState* app = build_app_state().release();
  return [app, settings_window = std::move(settings_window)](FrameContext& frame) {
    update(*app, frame, settings_window);
  };
}

int app_main(SettingsStep settings_window) {
  return run_window_shell(main_window_options(), [&](ImGuiContext* ctx) {
    return create_app(ctx, std::move(settings_window));
  });
}

}  // namespace omra
