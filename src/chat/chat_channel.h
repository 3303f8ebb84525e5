#pragma once
// The outgoing chat channel: any number of senders (the chat panel), one receiver (the link).

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "data/json.h"

namespace omra {

class ChatChannel {
 public:
  void push(Json value) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(value));
  }

  // The oldest waiting value, without waiting.
  std::optional<Json> try_pop() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    Json front = std::move(queue_.front());
    queue_.pop_front();
    return front;
  }

 private:
  std::mutex mutex_;
  std::deque<Json> queue_;
};

// Sending end; cheap to copy, every copy feeds the same channel.
class ChatSender {
 public:
  explicit ChatSender(std::shared_ptr<ChatChannel> channel) : channel_(std::move(channel)) {}
  void send(Json value) const { channel_->push(std::move(value)); }

 private:
  std::shared_ptr<ChatChannel> channel_;
};

// Receiving end, held by the link thread alone.
class ChatReceiver {
 public:
  explicit ChatReceiver(std::shared_ptr<ChatChannel> channel) : channel_(std::move(channel)) {}
  std::optional<Json> try_receive() const { return channel_->try_pop(); }

 private:
  std::shared_ptr<ChatChannel> channel_;
};

inline std::pair<ChatSender, ChatReceiver> make_chat_channel() {
  auto channel = std::make_shared<ChatChannel>();
  return {ChatSender(channel), ChatReceiver(channel)};
}

}  // namespace omra
