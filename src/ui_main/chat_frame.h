#pragma once
// The chat's two places in the frame, over the application record:
//   chat_frame_step(app)   steps 4 and 5 of the update (after the player-refresh tick);
//   chat_section_ui(app)   the end of the overview panel (header, history, input).
// Templates only so that this header does not fix where the record keeps its `chat_link`
// (std::optional<ChatLink>) field.

#include "app/app_state.h"
#include "ui_main/chat_link.h"
#include "ui_main/chat_message.h"
#include "ui_main/chat_panel.h"
#include "ui_main/widgets.h"

namespace omra {

template <class App>
void chat_frame_step(App& app) {
  const auto selected = selected_account(app);
  sync_chat_link(
      {app.chat_link, app.chat_link_key, app.chat_history}, wanted_chat_key(selected),
      [&selected] { return read_chat_session(selected); }, start_realtime_chat_link);
  drain_chat_inbox(app.chat_link, app.chat_history, unix_ms_now());
}

template <class App>
void chat_section_ui(App& app) {
  ui::space(6);
  chat_header_ui(app.chat_link, app.chat_link_key, app.chat_tab);
  chat_history_ui(app.chat_history, app.chat_tab);
  chat_panel_ui({app.chat_input, app.chat_tab, app.last_chat_send, app.chat_link, app.chat_history,
                 selected_account(app), app.log});
}

}  // namespace omra
