/*
 * Applies a frame's batch of received chat values to the history, in order. "hello" replaces the
 * history with the server's own while keeping the program's local entries, "moderation" deletes
 * entries by time stamp, "biThay" and "error" append local notices, and any other value is a
 * message, appended unless it repeats a recent local echo. The history is then cut down to its
 * newest kChatHistoryMax entries.
 */
#include "ui_main/chat_events.h"

#include <algorithm>
#include <string>

#include "data/json_fields.h"
#include "data/saturating.h"
#include "toolkit/format.h"
#include "ui_main/chat_message.h"

namespace omra {
namespace {

void apply_hello(std::vector<Json>& history, const Json& hello) {
  std::vector<Json> next;
  const Json& given = json_member(hello, "history");
  if (given.is_array()) next.assign(given.begin(), given.end());
  auto it = history.cbegin();
  while (auto local = next_local_item(it, history.cend())) next.push_back(std::move(*local));
  history = std::move(next);
}

void apply_moderation(std::vector<Json>& history, const Json& moderation) {
  const Json& xoa = json_member(moderation, "xoa");
  if (!xoa.is_array()) return;
  std::vector<std::int64_t> times;
  times.reserve(xoa.size());
  for (const Json& v : xoa) times.push_back(number_i64(v));
  // Deletion goes by the "t" field: every entry whose time equals any listed value is removed,
  // local ones included.
  std::erase_if(history, [&times](const Json& entry) {
    return std::find(times.begin(), times.end(), json_i64(entry, "t")) != times.end();
  });
}

std::string error_notice(const Json& error) {
  // The ticket flag wins over any message; otherwise "message" is used, with "text" as the
  // fallback.
  if (chat_flag(error, "canVe")) return std::string(chat_text::kNeedsTicket);
  std::string detail = json_string(error, "message");
  if (detail.empty()) detail = json_string(error, "text");
  return fill_template(chat_text::kError, {detail});
}

}  // namespace

bool duplicates_local_echo(const std::vector<Json>& history, const Json& incoming,
                           std::int64_t now_ms) {
  const std::string ch = json_string(incoming, "ch");
  const std::string text = json_string(incoming, "text");
  const std::size_t n = std::min(history.size(), kEchoLookback);
  // The scan runs from the newest entry backwards over at most kEchoLookback entries, and only
  // local entries with the same channel and text count.
  for (std::size_t k = 0; k < n; ++k) {
    const Json& e = history[history.size() - 1 - k];
    if (!chat_flag(e, "local") || json_string(e, "ch") != ch || json_string(e, "text") != text)
      continue;
    // Saturating, so an extreme "t" cannot overflow the subtraction.
    const std::int64_t age = sat_sub(now_ms, json_i64(e, "t"));
    // |age| < window, written so that the most negative age cannot overflow.
    if (age < kEchoWindowMs && age > -kEchoWindowMs) return true;
  }
  return false;
}

void apply_chat_events(std::vector<Json>& history, const std::vector<Json>& received,
                       std::int64_t now_ms) {
  for (const Json& v : received) {
    const std::string ch = json_string(v, "ch");
    // Values with no "ch" are dropped.
    if (ch.empty()) continue;
    if (ch == "hello") {
      apply_hello(history, v);
    } else if (ch == "moderation") {
      apply_moderation(history, v);
    } else if (ch == "biThay") {
      history.push_back(local_notice(chat_text::kReplaced, now_ms));
    } else if (ch == "error") {
      history.push_back(local_notice(error_notice(v), now_ms));
    } else if (!duplicates_local_echo(history, v, now_ms)) {
      history.push_back(v);
    }
  }
  // For example, 260 entries lose their oldest 10.
  if (history.size() > kChatHistoryMax)
    history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(kChatHistoryMax));
}

}  // namespace omra
