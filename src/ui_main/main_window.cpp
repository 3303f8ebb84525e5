// The per-frame update: background work of the frame, then the top, side and central panels
// and the windows over them.

#include "ui_main/main_window.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "records/log.h"
#include "toolkit/format.h"
#include "toolkit/widgets.h"
#include "toolkit/window_placement.h"
#include "ui_main/account_form.h"
#include "ui_main/account_list.h"
#include "ui_main/chat_frame.h"
#include "ui_main/overview.h"
#include "ui_main/player_refresh.h"
#include "ui_main/registration.h"
#include "ui_main/run_controls.h"
#include "ui_main/texts.h"
#include "ui_main/top_bar.h"

namespace omra {
namespace {

constexpr float kTopPanelHeight = 40.0f;
constexpr float kSidePanelWidth = 300.0f;
constexpr float kAccountListMaxHeight = 180.0f;
// Each row is 19 high, so 10 accounts want 190, which the list clamps to kAccountListMaxHeight of
// 180.
constexpr float kAccountRowHeight = 17.0f + 2.0f;

// Fixed, unsaved panels that never rise above other windows on focus, so the settings and
// registration windows stay over them.
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                         ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus;

// Returns Begin's result; the caller must call ImGui::End whether or not it is true, as update
// does.
bool begin_panel(const char* id, ImVec2 pos, ImVec2 size, ImGuiWindowFlags extra = 0) {
  ImGui::SetNextWindowPos(pos);
  ImGui::SetNextWindowSize(size);
  return ImGui::Begin(id, nullptr, kPanelFlags | extra);
}

// A side-panel group: frame, heading, content.
void side_group(std::string_view heading, const std::function<void()>& content) {
  // The content width less the frame's two 8-pixel margins, never below 120.
  const float inner = std::max(ImGui::GetContentRegionAvail().x - 16.0f, 120.0f);
  ui::begin_frame(
      {.margin = 8, .fill = colour::kGroupFill, .rounding = 4, .min_inner_width = inner});
  ImGui::PushItemWidth(inner);
  ui::strong_text(heading, colour::kAmber);
  content();
  ImGui::PopItemWidth();
  ui::end_frame();
}

void side_panel_ui(AppState& app) {
  side_group(text::kGroupLogin, [&] {
    account_form_ui(app);
    account_form_buttons_ui(app);
  });
  side_group(text::kGroupAccounts, [&] {
    account_list_header_ui();
    const float rows_height = static_cast<float>(app.accounts.size()) * kAccountRowHeight;
    // Kept at least 1 so an empty list does not pass a zero height, which BeginChild takes as
    // filling the rest of the panel.
    const float height = std::clamp(rows_height, 1.0f, kAccountListMaxHeight);
    std::optional<PendingAction> pending;
    ImGui::BeginChild("account_rows", ImVec2(ImGui::GetContentRegionAvail().x, height), false,
                      ImGuiWindowFlags_NoSavedSettings);
    account_list_ui(app, pending);
    ImGui::EndChild();
    // The chosen row action runs after EndChild, once every row has been drawn.
    if (pending) carry_out_account_action(app, *pending);
  });
  side_group(text::kGroupAuto, [&] {
    round_interval_ui(app);
    ImGui::PushStyleColor(ImGuiCol_Text, colour::kCream);
    ImGui::Checkbox(text::kAutoOnOpen.data(), &app.auto_on_open);
    ImGui::PopStyleColor();
    start_buttons_ui(app);
    stop_buttons_ui(app);
    ui::text(fill_template(text::kRunningCount, {std::to_string(update_running_count(app))}),
             colour::kAmber);
  });
}

void registration_window(AppState& app) {
  if (!app.registration.register_open) return;
  ui::place_inside_main_window(text::kRegisterTitle.data(), ImVec2(500, 380));
  bool open = true;
  RegisterClicks clicks;
  if (ImGui::Begin(text::kRegisterTitle.data(), &open,
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse)) {
    register_window_ui(app, clicks);
  }
  ImGui::End();
  // The window closes by its own close box (open becomes false) or by the close button.
  if (clicks.close_clicked || !open) app.registration.register_open = false;
  // A registration asked for in the same frame as the close still happens.
  if (clicks.register_clicked) request_registration(app);
}

}  // namespace

void update(AppState& app, FrameContext& frame, const SettingsStep& settings_window) {
  // Asks for a repaint after kRepaintEverySeconds each frame; the log check below can ask for one
  // at once.
  frame.request_repaint_after(kRepaintEverySeconds);
  ui::close_popup_on_escape();
  if (app.log) {
    const std::uint64_t appended = app.log->appended();
    // A count that differs from the one drawn last frame means new lines, so a repaint is asked
    // for at once.
    if (appended != app.log_lines_drawn) frame.request_repaint_after(0);
    app.log_lines_drawn = appended;
  }
  // Background steps run before any panel is drawn, so this frame's panels show their results.
  auto_start_step(app);
  player_refresh_tick(app, std::chrono::steady_clock::now());
  chat_frame_step(app);

  const ImVec2 display = ImGui::GetIO().DisplaySize;
  if (begin_panel("##top_panel", ImVec2(0, 0), ImVec2(display.x, kTopPanelHeight))) {
    top_bar_ui(app, frame);
  }
  ImGui::End();

  // Kept at least 1 so a window shorter than the top panel still gives valid panel sizes.
  const float body_h = std::max(display.y - kTopPanelHeight, 1.0f);
  if (begin_panel("##side_panel", ImVec2(0, kTopPanelHeight), ImVec2(kSidePanelWidth, body_h))) {
    side_panel_ui(app);
  }
  ImGui::End();

  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 8));
  // At the smallest window sizes the overview is wider than the panel; a horizontal scroll bar
  // keeps its last column reachable.
  const bool central = begin_panel("##central_panel", ImVec2(kSidePanelWidth, kTopPanelHeight),
                                   ImVec2(std::max(display.x - kSidePanelWidth, 1.0f), body_h),
                                   ImGuiWindowFlags_HorizontalScrollbar);
  // Begin captures the padding, so it is popped at once and does not reach the windows drawn
  // later.
  ImGui::PopStyleVar();
  // End is called even when Begin returns false, as ImGui requires.
  if (central) overview_panel_ui(app);
  ImGui::End();

  // Drawn after the panels, so these windows lie over them.
  if (settings_window) settings_window(app);
  registration_window(app);
}

}  // namespace omra
