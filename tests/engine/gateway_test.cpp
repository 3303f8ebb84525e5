/*
 * Tests the gateway calls against the fake server. run_action sends a command, logs one line with
 * its label, and returns the reply's "result" on success. query_action returns the result's "meta"
 * and logs only when the server refuses. Command names come from the client's endpoints. logged()
 * strips the time and account tag from each line and checks that the tag is set.
 */
#include "engine/gateway.h"

#include <gtest/gtest.h>

#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

class Gateway : public ContextFixture {
 protected:
  std::vector<std::string> logged() const {
    std::vector<std::string> out;
    for (const LogEntry& e : log_entries()) {
      // "[hh:mm:ss] [tester@s1] " then the message.
      out.push_back(e.line.substr(e.line.find("] [tester@s1] ") + 14));
      EXPECT_EQ(e.tag, std::optional<std::string>("tester@s1"));
    }
    return out;
  }
};

TEST_F(Gateway, RunActionLinesByResult) {
  const struct {
    const char* name;
    FakeReply reply;
    const char* line;
    bool returns;
  } cases[] = {
      {"message", FakeReply::json({{"result", {{"message", "Đã nhận"}}}}), "  ✔ Nhãn — Đã nhận",
       true},
      {"no message", FakeReply::json({{"result", {{"a", 1}}}}), "  ✔ Nhãn — xong", true},
      {"empty message", FakeReply::json({{"result", {{"message", ""}}}}), "  ✔ Nhãn — xong", true},
      {"result not an object", FakeReply::json({{"result", {1, 2}}}), "  ✔ Nhãn — xong", true},
      {"no result at all", FakeReply::json({{"ok", true}}), "  ✔ Nhãn — xong", true},
      {"numeric message", FakeReply::json({{"result", {{"message", 42}}}}), "  ✔ Nhãn — 42", true},
      {"refused with message", FakeReply::json({{"ok", false}, {"message", "Chưa đủ cấp"}}),
       "  ! Nhãn bị từ chối: Chưa đủ cấp", false},
      {"refused without message", FakeReply::json({{"ok", false}}),
       "  ! Nhãn bị từ chối: Lệnh thu_lenh bị từ chối", false},
      {"HTTP error", FakeReply::json({{"x", 1}}, 500), nullptr, false},
  };
  // A message is shown as given, even a number. A missing, empty or non-object result reads
  // "xong". A refusal uses the server's message or a default naming the command.
  for (const auto& c : cases) {
    server.script("thu_lenh", c.reply);
    // reset is called each row so that logged() holds only that row's single line.
    reset();
    const std::optional<Json> r = run_action(ctx, "thu_lenh", Json{{"k", 1}}, "Nhãn");
    EXPECT_EQ(r.has_value(), c.returns) << c.name;
    const auto got = logged();
    ASSERT_EQ(got.size(), 1u) << c.name;
    if (c.line != nullptr) {
      EXPECT_EQ(got[0], c.line) << c.name;
    } else {
      // For the HTTP error only the refusal prefix is fixed.
      EXPECT_TRUE(got[0].starts_with("  ! Nhãn bị từ chối: ")) << got[0];
    }
  }
  // The accepted value is the reply's "result" itself.
  server.script("thu_lenh", FakeReply::json({{"result", {{"message", "m"}, {"n", 5}}}}));
  EXPECT_EQ(run_action(ctx, "thu_lenh", Json::object(), "Nhãn"),
            Json({{"message", "m"}, {"n", 5}}));
}

TEST_F(Gateway, LostWriteIsReportedAndNotResent) {
  // A dropped reply to a write is sent once only, logged as refused, and gives no value.
  server.script("thu_lenh", FakeReply::drop());
  EXPECT_FALSE(run_action(ctx, "thu_lenh", Json::object(), "Ghi"));
  EXPECT_EQ(server.count("thu_lenh"), 1u);
  const auto got = logged();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].starts_with("  ! Ghi bị từ chối: ")) << got[0];
}

TEST_F(Gateway, QueryActionReturnsMetaSilentlyOrAnEmptyObject) {
  server.script("xem_state", FakeReply::json({{"result", {{"meta", {{"giay", 600}}}}}}));
  EXPECT_EQ(query_action(ctx, "xem_state", Json::object()), Json({{"giay", 600}}));
  EXPECT_TRUE(logged().empty());

  server.script("xem_state", FakeReply::json({{"ok", false}, {"message", "Bảo trì"}}));
  // A refusal returns an empty object and logs an error line with the server's message.
  const Json failed = query_action(ctx, "xem_state", Json::object());
  EXPECT_TRUE(failed.is_object() && failed.empty());
  EXPECT_EQ(logged(), std::vector<std::string>{"  ! xem_state lỗi: Bảo trì"});

  // A reply without meta reads as an empty object too, but it is no failure: no
  // line.
  reset();
  server.script("xem_state", FakeReply::json({{"result", {{"x", 1}}}}));
  EXPECT_EQ(query_action(ctx, "xem_state", Json::object()), Json::object());
  EXPECT_TRUE(logged().empty());
}

TEST_F(Gateway, CommandNamesComeFromTheClientsEndpoints) {
  // The name is the endpoint's command for the role, and an unknown role gives an empty name.
  EXPECT_EQ(ctx_command_name(ctx, "quest_claim"), client->endpoints->command("quest_claim"));
  EXPECT_FALSE(ctx_command_name(ctx, "quest_claim").empty());
  EXPECT_EQ(ctx_command_name(ctx, "no_such_role"), "");
}

}  // namespace
}  // namespace omra::test
