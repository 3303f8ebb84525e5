#include "ui_main/chat_frame.h"

#include "ui_main/chat_link.h"
#include "ui_main/chat_message.h"
#include "ui_main/chat_panel.h"
#include "ui_main/toolkit/widgets.h"

namespace omra {

void chat_frame_step(AppState& app) {
  const auto selected = selected_account(app);
  sync_chat_link(
      {app.chat_link, app.chat_link_key, app.chat_history}, wanted_chat_key(selected),
      [&selected] { return read_chat_session(selected); }, start_realtime_chat_link);
  drain_chat_inbox(app.chat_link, app.chat_history, unix_ms_now());
}

void chat_section_ui(AppState& app) {
  ui::space(6);
  chat_header_ui(app.chat_link, app.chat_link_key, app.chat_tab);
  chat_history_ui(app.chat_history, app.chat_tab);
  chat_panel_ui({app.chat_input, app.chat_tab, app.last_chat_send, app.chat_link, app.chat_history,
                 selected_account(app), app.log});
}

}  // namespace omra
