// What the chat section's input line and header do and show, and which link it wants.

#include "ui_main/chat_panel.h"

#include "client/client.h"
#include "data/json_fields.h"
#include "records/account.h"
#include "records/log.h"
#include "toolkit/format.h"
#include "ui_main/chat_message.h"

namespace omra {
namespace {

std::string own_name(const Account& account) {
  const JsonPtr player = account_player(account);
  if (player) return json_string(*player, "name");
  return account.user;
}

}  // namespace

void press_chat_send(ChatInputState s, std::chrono::steady_clock::time_point now,
                     std::int64_t now_ms, std::chrono::milliseconds interval) {
  const bool too_fast = now < s.last_send || now - s.last_send < interval;
  const bool has_link = s.selected != nullptr && s.link.has_value();
  // The own name is only needed once the checks before it pass.
  const std::string name = has_link && !too_fast ? own_name(*s.selected) : std::string();
  const ChatSendPlan plan = plan_chat_send({.input = s.input,
                                            .tab = s.tab,
                                            .too_fast = too_fast,
                                            .has_link = has_link,
                                            .own_name = name,
                                            .now_ms = now_ms});
  switch (plan.kind) {
    case ChatSendPlan::Kind::nothing:
      return;
    case ChatSendPlan::Kind::refused:
      log_line_str(s.log, std::nullopt, plan.refusal);
      return;
    case ChatSendPlan::Kind::send:
      break;
  }
  if (plan.echo) s.history.push_back(*plan.echo);
  // A link thread that has gone leaves the message in a channel nobody reads; that is fine.
  s.link->chat_outbox.send(plan.message);
  s.last_send = now;
  s.input.clear();
}

std::string chat_status_text(const std::optional<ChatLink>& link,
                             const std::optional<ChatLinkKey>& key) {
  if (!link || !key) return std::string(chat_text::kNotConnected);
  return fill_template(chat_text::kStatusLine, {link->chat_status->get(), key->tag});
}

std::optional<ChatLinkKey> wanted_chat_key(const std::shared_ptr<Account>& selected) {
  if (!selected) return std::nullopt;
  const std::optional<SessionStamp> session =
      selected->read_session([](const AccountSession& s) -> std::optional<SessionStamp> {
        if (!s.client) return std::nullopt;
        return s.stamp;
      });
  if (!session) return std::nullopt;
  return ChatLinkKey{account_tag(*selected), *session};
}

std::optional<ChatSession> read_chat_session(const std::shared_ptr<Account>& selected) {
  if (!selected) return std::nullopt;
  // Account session lock, then the client's own; each client read is a short lock of its own.
  return selected->read_session([](const AccountSession& s) -> std::optional<ChatSession> {
    if (!s.client) return std::nullopt;
    ChatSession out;
    out.prefix = s.client->session.with([](const ClientSession& c) { return c.prefix; });
    out.token = s.client->session.with([](const ClientSession& c) { return c.token; });
    return out;
  });
}

}  // namespace omra
