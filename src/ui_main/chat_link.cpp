/*
 * Keeps one link matched to the wanted key and moves received values into the history. A key
 * change stops the old link's thread and clears the history, then starts a link when a session can
 * be read. With a key but no link, each call tries again.
 */
#include "ui_main/chat_link.h"

#include <utility>

#include "ui_main/chat_events.h"

namespace omra {

void sync_chat_link(ChatLinkState state, const std::optional<ChatLinkKey>& wanted,
                    const std::function<std::optional<ChatSession>()>& read_session,
                    const ChatLinkStarter& start) {
  if (wanted && state.key == wanted && state.link) return;
  if (!wanted && !state.key) return;

  if (state.link) {
    // The stop flag asks the old thread to end; clearing the history keeps one account's messages
    // from mixing with the next account's.
    state.link->stop->store(true);
    state.link.reset();
  }
  state.key = wanted;
  state.history.clear();
  if (!wanted) return;
  if (auto session = read_session()) state.link = start(std::move(*session));
}

void drain_chat_inbox(const std::optional<ChatLink>& link, std::vector<Json>& history,
                      std::int64_t now_ms) {
  if (!link) return;
  std::vector<Json> received;
  // The queue is swapped out under the inbox's lock, so the lock is held only briefly and the
  // inbox is left empty.
  link->chat_inbox->with([&received](std::vector<Json>& queue) { received.swap(queue); });
  apply_chat_events(history, received, now_ms);
}

}  // namespace omra
