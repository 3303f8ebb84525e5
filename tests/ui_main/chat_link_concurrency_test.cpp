// The chat link against logins on their own threads: a new login of the selected account, while
// its link is open, ends that link and starts one with the new login's token.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/login_jobs.h"
#include "client/client.h"
#include "records/account.h"
#include "records/log.h"
#include "records/settings_defaults.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/fake_server_options.h"
#include "ui_main/chat_link.h"
#include "ui_main/chat_panel.h"

namespace omra {
namespace {

using namespace std::chrono_literals;

std::string token_of(const std::shared_ptr<Client>& client) {
  return client->session.with([](const ClientSession& s) { return s.token; });
}

TEST(ChatLinkConcurrency, ANewLoginOfTheSelectedAccountRestartsTheLinkWithItsToken) {
  test::FakeGameServer server;
  const auto log = make_log_sink(-1);
  const auto account = make_account("an", "pw", "s1", normalize_cfg(Json::object()));
  std::optional<ChatLink> link;
  std::optional<ChatLinkKey> key;
  std::vector<Json> history;
  std::vector<ChatSession> started;
  const auto frame = [&] {
    sync_chat_link(
        {link, key, history}, wanted_chat_key(account), [&] { return read_chat_session(account); },
        [&](ChatSession s) {
          started.push_back(s);
          auto [sender, receiver] = make_chat_channel();
          return ChatLink{sender, std::make_shared<ChatInbox>(),
                          std::make_shared<ChatStatus>(std::string(kChatConnecting)),
                          std::make_shared<std::atomic<bool>>(false)};
        });
  };

  login_job(log, account, test::test_options(server));
  const std::shared_ptr<Client> first = account_client(*account);
  ASSERT_TRUE(first);
  frame();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].token, token_of(first));
  const auto first_stop = link->stop;
  history.push_back(Json{{"ch", "world"}, {"text", "trước"}});

  // The window draws its frames while the second login runs, and one after it.
  std::atomic<bool> done{false};
  std::thread second([&] {
    login_job(log, account, test::test_options(server));
    done.store(true);
  });
  while (!done.load()) {
    frame();
    std::this_thread::sleep_for(1ms);
  }
  second.join();
  frame();
  ASSERT_GE(started.size(), 2u);
  const std::shared_ptr<Client> now = account_client(*account);
  ASSERT_NE(now, first);
  EXPECT_NE(token_of(now), token_of(first));
  EXPECT_EQ(started.back().token, token_of(now));
  EXPECT_TRUE(first_stop->load());
  EXPECT_FALSE(link->stop->load());
  EXPECT_TRUE(history.empty());
  EXPECT_EQ(started.size(), 2u);
}

}  // namespace
}  // namespace omra
