/*
 * Ties the application record to the chat pieces. Each frame, chat_frame_step reopens the link
 * when the selected account's key changes and drains the link's inbox into the history;
 * chat_section_ui draws the header, history and input from the same ChatView.
 */
#include "ui_main/chat_frame.h"

#include "toolkit/widgets.h"
#include "ui_main/chat_link.h"
#include "ui_main/chat_message.h"
#include "ui_main/chat_panel.h"

namespace omra {

void chat_frame_step(AppState& app) {
  ChatView& chat = app.chat;
  const auto selected = selected_account(app);
  sync_chat_link(
      {chat.chat_link, chat.chat_link_key, chat.chat_history}, wanted_chat_key(selected),
      [&selected] { return read_chat_session(selected); }, start_realtime_chat_link);
  drain_chat_inbox(chat.chat_link, chat.chat_history, unix_ms_now());
}

void chat_section_ui(AppState& app) {
  ChatView& chat = app.chat;
  ui::space(6);
  chat_header_ui(chat.chat_link, chat.chat_link_key, chat.chat_tab);
  chat_history_ui(chat.chat_history, chat.chat_tab);
  chat_panel_ui({chat.chat_input, chat.chat_tab, chat.last_chat_send, chat.chat_link,
                 chat.chat_history, selected_account(app), app.log});
}

}  // namespace omra
