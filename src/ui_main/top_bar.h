#pragma once
// The top bar: the title and the two global buttons, "🌐 Mở web game" (through the shell) and
// "💾 Lưu cấu hình" (top_bar_logic.cpp).

#include "app/app_state.h"
#include "toolkit/frame_context.h"

namespace omra {

// "💾 Lưu cấu hình".
void save_configuration(AppState& app);

// Drawing.
void top_bar_ui(AppState& app, FrameContext& frame);
void top_buttons_ui(AppState& app, FrameContext& frame);

}  // namespace omra
