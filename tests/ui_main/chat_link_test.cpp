#include "ui_main/chat_link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui_main/chat_message.h"

namespace omra {
namespace {

// The key of an account's session: its tag and the session's stamp.
ChatLinkKey key_of(const char* tag, std::uint64_t session = 1) {
  return ChatLinkKey{tag, SessionStamp{session}};
}

// The link steps over a record of their own, with a starter that only counts.
struct Fixture {
  std::optional<ChatLink> link;
  std::optional<ChatLinkKey> key;
  std::vector<Json> history;
  std::vector<ChatSession> started;
  std::optional<ChatSession> session = ChatSession{"/s2", "tok-1"};

  void sync(std::optional<ChatLinkKey> wanted) {
    sync_chat_link(
        {link, key, history}, wanted, [this] { return session; },
        [this](ChatSession s) {
          started.push_back(s);
          auto [sender, receiver] = make_chat_channel();
          return ChatLink{sender, std::make_shared<ChatInbox>(),
                          std::make_shared<ChatStatus>(std::string(kChatConnecting)),
                          std::make_shared<std::atomic<bool>>(false)};
        });
  }
};

TEST(ChatLinkSync, FollowsTheSelectedLoggedInAccount) {
  Fixture f;
  f.sync(std::nullopt);
  EXPECT_FALSE(f.link);
  EXPECT_TRUE(f.started.empty());

  f.history.push_back(Json{{"text", "x"}});
  f.sync(key_of("a@s2"));
  ASSERT_TRUE(f.link);
  EXPECT_EQ(f.key, key_of("a@s2"));
  EXPECT_TRUE(f.history.empty());
  ASSERT_EQ(f.started.size(), 1u);
  EXPECT_EQ(f.started[0].prefix, "/s2");
  EXPECT_EQ(f.started[0].token, "tok-1");
  const auto first_stop = f.link->stop;

  // Same session: the link stays.
  f.history.push_back(Json{{"text", "kept"}});
  f.sync(key_of("a@s2"));
  EXPECT_EQ(f.started.size(), 1u);
  EXPECT_EQ(f.history.size(), 1u);
  EXPECT_FALSE(first_stop->load());

  // A new login of the same account is another session: a new link with its token.
  f.session = ChatSession{"/s2", "tok-2"};
  f.sync(key_of("a@s2", 2));
  EXPECT_TRUE(first_stop->load());
  ASSERT_EQ(f.started.size(), 2u);
  EXPECT_EQ(f.started[1].token, "tok-2");
  EXPECT_TRUE(f.history.empty());
  const auto second_stop = f.link->stop;

  // Another account: the old link is told to stop and a new one starts.
  f.sync(key_of("b@s1"));
  EXPECT_TRUE(second_stop->load());
  EXPECT_EQ(f.started.size(), 3u);
  EXPECT_EQ(f.key, key_of("b@s1"));
  EXPECT_TRUE(f.history.empty());
  const auto third_stop = f.link->stop;

  // Logged out or selection past the end: no key, the link stops and the history empties.
  f.history.push_back(Json{{"text", "x"}});
  f.sync(std::nullopt);
  EXPECT_TRUE(third_stop->load());
  EXPECT_FALSE(f.link);
  EXPECT_FALSE(f.key);
  EXPECT_TRUE(f.history.empty());

  // Logged in again: a new link with the session of now.
  f.session = ChatSession{"/s1", "tok-3"};
  f.sync(key_of("b@s1", 2));
  EXPECT_EQ(f.started.size(), 4u);
  EXPECT_EQ(f.started.back().token, "tok-3");
}

TEST(ChatLinkSync, AClientGoneBeforeTheStartIsTriedAgainNextFrame) {
  Fixture f;
  f.session.reset();
  f.sync(key_of("a@s2"));
  EXPECT_FALSE(f.link);
  EXPECT_EQ(f.key, key_of("a@s2"));
  f.session = ChatSession{"", "t"};
  f.sync(key_of("a@s2"));
  EXPECT_TRUE(f.link);
  EXPECT_EQ(f.started.size(), 1u);
}

TEST(ChatLinkDrain, TakesTheWholeQueueInOrder) {
  Fixture f;
  f.sync(key_of("a@s2"));
  f.link->chat_inbox->with([](std::vector<Json>& q) {
    q.push_back(Json{{"ch", "world"}, {"text", "1"}});
    q.push_back(Json{{"ch", "biThay"}});
    q.push_back(Json{{"ch", "world"}, {"text", "2"}});
  });
  drain_chat_inbox(f.link, f.history, 1000);
  ASSERT_EQ(f.history.size(), 3u);
  EXPECT_EQ(f.history[0]["text"], "1");
  EXPECT_EQ(f.history[1]["ch"], "local");
  EXPECT_EQ(f.history[2]["text"], "2");
  EXPECT_TRUE(f.link->chat_inbox->get().empty());

  // Without a link nothing is read.
  std::optional<ChatLink> none;
  drain_chat_inbox(none, f.history, 1000);
  EXPECT_EQ(f.history.size(), 3u);
}

}  // namespace
}  // namespace omra
