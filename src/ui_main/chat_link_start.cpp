// Starting the game's realtime link, kept apart from the frame steps: only the program links
// the link itself; tests of the steps pass their own starter.

#include <utility>

#include "chat/realtime_link.h"
#include "client/endpoints.h"
#include "data/detached_thread.h"
#include "ui_main/chat_link.h"

namespace omra {

ChatLink start_realtime_chat_link(ChatSession session) {
  auto [sender, receiver] = make_chat_channel();
  ChatLink link{std::move(sender), std::make_shared<ChatInbox>(),
                std::make_shared<ChatStatus>(std::string(kChatConnecting)),
                std::make_shared<std::atomic<bool>>(false)};
  RealtimeLinkItems items{std::move(receiver), std::move(session.prefix), std::move(session.token),
                          link.stop,           link.chat_status,          link.chat_inbox};
  const Endpoints& ep = endpoints();
  RealtimeConfig config = realtime_config(ep.web_origin, ep.path("realtime"));
  if (!start_detached([items = std::move(items), config = std::move(config)] {
        realtime_job(items, config);
      })) {
    // No thread to be had: the handle stays, so the frame does not retry every 16 ms.
    link.chat_status->set(std::string(kChatStopped));
  }
  return link;
}

}  // namespace omra
