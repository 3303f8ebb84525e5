// Top bar: the title and the two global buttons.

#include "ui_main/top_bar.h"

#include <imgui.h>

#include <string>

#include "client/endpoints.h"
#include "records/log.h"
#include "toolkit/browser.h"
#include "toolkit/fonts.h"
#include "toolkit/format.h"
#include "toolkit/widgets.h"
#include "ui_main/texts.h"

namespace omra {

void top_bar_ui(AppState& app, FrameContext& frame) {
  ui::text(text::kAppName, colour::kTitle, ui_fonts().title);
  ImGui::SameLine(0.0f, 16.0f);
  top_buttons_ui(app, frame);
}

void top_buttons_ui(AppState& app, FrameContext& frame) {
  if (ImGui::Button(text::kOpenWeb.data()) && frame.open_url) {
    // The log outlives the window's frame: the opener's thread holds its own reference.
    const auto failed = [log = app.log](int status) {
      log_line(log, std::nullopt,
               fill_template(text::kOpenWebFailed,
                             {fill_template(kBrowserExited, {std::to_string(status)})}));
    };
    if (!frame.open_url(endpoints().web_origin, failed))
      log_line(app.log, std::nullopt, fill_template(text::kOpenWebFailed, {kBrowserNotStarted}));
  }
  ImGui::SameLine();
  if (ImGui::Button(text::kSaveConfig.data())) save_configuration(app);
}

}  // namespace omra
