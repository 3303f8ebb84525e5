#pragma once
// The user interface's handle on a running realtime link: the sending end of the outgoing
// channel, the incoming queue, the status text and the stop flag.

#include <atomic>
#include <memory>

#include "chat/chat_channel.h"
#include "chat/chat_inbox.h"

namespace omra {

struct ChatLink {
  ChatSender chat_outbox;
  std::shared_ptr<ChatInbox> chat_inbox;
  std::shared_ptr<ChatStatus> chat_status;
  std::shared_ptr<std::atomic<bool>> stop;
};

}  // namespace omra
