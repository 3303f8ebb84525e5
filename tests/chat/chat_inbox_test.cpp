#include "chat/chat_inbox.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace omra {
namespace {

// A message is read as the game's page reads it: half an emoji or a huge figure in one message
// loses neither it nor the next; only text that is no JSON is dropped.
TEST(ChatInbox, MessagesAreReadAsABrowserReadsThem) {
  ChatInbox inbox;
  push_incoming_message(inbox, R"({"msg": "xin chào \ud83d", "n": 1e400})");
  push_incoming_message(inbox, "not json");
  push_incoming_message(inbox, R"({"msg": "🌐"})");
  const std::vector<Json> got = inbox.get();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["msg"], "xin chào \uFFFD");
  EXPECT_EQ(got[0]["n"], Json(std::numeric_limits<double>::max()));
  EXPECT_EQ(got[1]["msg"], "🌐");
}

}  // namespace
}  // namespace omra
