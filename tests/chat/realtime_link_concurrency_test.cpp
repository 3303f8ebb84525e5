// The link's channel, inbox and status cells under concurrent use, as the user interface and
// the link thread share them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>
#include <vector>

#include "chat/chat_channel.h"
#include "chat/chat_inbox.h"
#include "chat/realtime_link.h"
#include "tests/chat/chat_peers.h"

namespace omra {
namespace {

using namespace std::chrono_literals;

TEST(ChatChannelConcurrency, ManySendersOneReceiverKeepEachSendersOrder) {
  constexpr int kSenders = 4;
  constexpr int kEach = 500;
  auto [sender, receiver] = make_chat_channel();
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([s, copy = sender] {
      for (int i = 0; i < kEach; ++i) copy.send(Json{{"s", s}, {"i", i}});
    });
  }
  std::map<int, int> next;
  int received = 0;
  while (received < kSenders * kEach) {
    if (auto v = receiver.try_receive()) {
      const int s = (*v)["s"].get<int>();
      EXPECT_EQ((*v)["i"].get<int>(), next[s]++);
      ++received;
    } else {
      std::this_thread::yield();
    }
  }
  for (auto& t : senders) t.join();
  EXPECT_FALSE(receiver.try_receive().has_value());
}

TEST(ChatInboxConcurrency, PushesWhileTheWindowDrains) {
  ChatInbox inbox;
  constexpr int kCount = 2000;
  std::thread link([&] {
    for (int i = 0; i < kCount; ++i)
      push_incoming_message(inbox, "{\"i\":" + std::to_string(i) + "}");
  });
  std::vector<int> seen;
  while (static_cast<int>(seen.size()) < kCount) {
    const auto taken = inbox.with([](std::vector<Json>& q) { return std::exchange(q, {}); });
    for (const auto& v : taken) seen.push_back(v["i"].get<int>());
  }
  link.join();
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(seen[i], i);
}

TEST(RealtimeLinkConcurrency, SendersDrainAndStopAgainstARealServer) {
  const auto server = test::start_ws_server();
  auto cells = test::make_link_cells("/s1", "tok");
  const auto items = cells.items;
  test::LinkThread link(cells.items, test::local_config(server.port));

  constexpr int kSenders = 3;
  constexpr int kEach = 30;
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([s, sender = cells.sender] {
      for (int i = 0; i < kEach; ++i) {
        sender.send(Json{{"s", s}, {"i", i}});
        std::this_thread::sleep_for(1ms);
      }
    });
  }
  // The window's side: take the inbox and read the status, frame after frame.
  std::set<std::pair<int, int>> echoed;
  const bool all = test::eventually(
      [&] {
        (void)items.status->get();
        const auto taken =
            items.inbox->with([](std::vector<Json>& q) { return std::exchange(q, {}); });
        for (const auto& v : taken) {
          if (json_member(v, "ch") != "echo") continue;
          const Json& got = json_member(v, "got");
          echoed.emplace(got["s"].get<int>(), got["i"].get<int>());
        }
        return echoed.size() == kSenders * kEach;
      },
      60s);
  for (auto& t : senders) t.join();
  EXPECT_TRUE(all) << echoed.size();
  link.stop_and_join();
  EXPECT_EQ(items.status->get(), kChatStopped);
}

TEST(RealtimeLinkConcurrency, ReplacedLinksEndOnTheirOwn) {
  // As the window does when the selection changes: stop the old link, start a new one at once.
  const auto server = test::start_ws_server();
  std::vector<std::unique_ptr<test::LinkThread>> links;
  std::vector<RealtimeLinkItems> all_items;
  for (int i = 0; i < 4; ++i) {
    if (!links.empty()) all_items.back().stop->store(true);
    auto cells = test::make_link_cells("/s1", "tok" + std::to_string(i));
    all_items.push_back(cells.items);
    links.push_back(
        std::make_unique<test::LinkThread>(cells.items, test::local_config(server.port)));
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(test::eventually([&] { return all_items.back().status->get() == kChatConnected; }));
  for (std::size_t i = 0; i + 1 < all_items.size(); ++i) {
    EXPECT_TRUE(test::eventually([&] { return all_items[i].status->get() == kChatStopped; }));
  }
  links.clear();
  EXPECT_EQ(all_items.back().status->get(), kChatStopped);
}

}  // namespace
}  // namespace omra
