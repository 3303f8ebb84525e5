/*
 * Checks the built-in endpoints table and the JSON override that can replace parts of it. It
 * checks that every path role and command role is present, and that command names follow the
 * naming rule that decides which commands may be resent. An override merges member by member, but
 * only after the whole text passes validation. An unreadable or invalid override file is dropped
 * whole, with one problem line for each fault. The two role sets below must together cover every
 * command role, each role exactly once.
 */
#include "client/endpoints.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "client/commands.h"
#include "tests/support/temp_dir.h"

namespace omra {
namespace {

// The command roles that only read: they may be resent, so their names say so.
const std::set<std::string> kReadRoles = {"assistant_check",
                                          "online_gift_state",
                                          "daily_gift_state",
                                          "check_in_state",
                                          "welfare_state",
                                          "mail_list",
                                          "challenge_state",
                                          "stamina_meal_state",
                                          "training_quote",
                                          "read_only",
                                          "tavern_query",
                                          "overview",
                                          "event_panel",
                                          "forge",
                                          "divine_general",
                                          "machinery_check",
                                          "map_npc",
                                          "tower",
                                          "tournament",
                                          "sub_city",
                                          "stronghold",
                                          "merchant_contract",
                                          "market_first",
                                          "market_second",
                                          "guild",
                                          "garrison",
                                          "dungeon",
                                          "beacon_tower"};
// The command roles that may write: a lost write must not be sent twice.
const std::set<std::string> kWriteRoles = {
    "assistant_save", "assistant_run",  "quest_claim",    "online_gift_claim", "daily_gift_claim",
    "check_in",       "welfare_claim",  "mail_claim_all", "appease",           "train",
    "heal",           "build",          "research",       "wall_repair",       "tavern_refresh",
    "city_switch",    "lord_creation",  "event_state",    "national_war",      "quick_equip",
    "sell_goods",     "map_npc_refresh"};

TEST(Endpoints, BuiltInFileHasEveryRole) {
  const Endpoints e = builtin_endpoints();
  EXPECT_TRUE(e.web_origin.starts_with("https://"));
  EXPECT_TRUE(e.web_origin.ends_with(".example"));
  for (const char* role : {"portal_login", "ticket_exchange", "command", "player", "rule_table",
                           "keep_alive", "logout", "registration", "name_list",
                           "cross_server_state", "realtime", "portrait_webp", "portrait_png"}) {
    // Every listed path role resolves to a path starting with "/".
    EXPECT_TRUE(e.path(role).starts_with("/")) << role;
  }
  for (const auto* roles : {&kReadRoles, &kWriteRoles})
    for (const std::string& role : *roles) EXPECT_FALSE(e.command(role).empty()) << role;
  // An unknown role gives an empty path rather than an error.
  EXPECT_EQ(e.path("no_such_role"), "");
}

// Commands that only read may be resent, so their names must say so; commands that may write
// must not, or a lost write would be sent twice. The two event checks write with other actions.
TEST(Endpoints, CommandNamesFollowTheReadOnlyRule) {
  const Endpoints e = builtin_endpoints();
  std::set<std::string> names;
  for (const auto& [role, name] : e.commands) {
    // Each role must be in exactly one of the two sets, so a new role added to the table fails
    // here until it is placed in one.
    EXPECT_EQ(kReadRoles.count(role) + kWriteRoles.count(role), 1u) << role;
    EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
    // A name is a read when it ends in _state or _list, and that must agree with the role's set
    // and with is_read_only_command given empty args.
    const bool by_name = name.ends_with("_state") || name.ends_with("_list");
    EXPECT_EQ(by_name, kReadRoles.count(role) == 1) << role << " = " << name;
    EXPECT_EQ(is_read_only_command(e, name, Json::object()), kReadRoles.count(role) == 1) << role;
  }
  // Both roles are in the write set, yet with the args action "state" they count as reads: the
  // args can decide.
  EXPECT_TRUE(is_read_only_command(e, e.command("event_state"), {{"action", "state"}}));
  EXPECT_TRUE(is_read_only_command(e, e.command("national_war"), {{"action", "state"}}));
}

TEST(Endpoints, OverrideReplacesMemberByMember) {
  const Endpoints base = builtin_endpoints();
  auto merged = merge_endpoints(
      base, R"({"web_origin": "https://game.example:8443", "paths": {"player": "/p"},
                "commands": {"heal": "cure"}})");
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->web_origin, "https://game.example:8443");
  EXPECT_EQ(merged->path("player"), "/p");
  EXPECT_EQ(merged->path("command"), base.path("command"));
  EXPECT_EQ(merged->command("heal"), "cure");
  EXPECT_EQ(merged->command("train"), base.command("train"));
  // Overriding one path adds no new entry; the rest of the map is kept from the base.
  EXPECT_EQ(merged->paths.size(), base.paths.size());
}

TEST(Endpoints, BadOverridesAreRefused) {
  const Endpoints base = builtin_endpoints();
  // Refused: text that is empty, not JSON or not an object; an origin that is not a string, uses
  // the ftp scheme, ends in "/" or carries a user; a path with no leading "/"; paths that are not
  // an object; a command name that is empty or not a string.
  for (const char* text :
       {"", "[]", "not json", R"({"web_origin": 5})", R"({"web_origin": "ftp://x.example"})",
        R"({"web_origin": "https://x.example/"})", R"({"web_origin": "https://user@x.example"})",
        R"({"paths": {"player": "no-slash"}})", R"({"paths": []})", R"({"commands": {"heal": ""}})",
        R"({"commands": {"heal": 3}})"}) {
    EXPECT_FALSE(merge_endpoints(base, text)) << text;
  }
  // A control character would cut or bend every URL made from the origin.
  for (const char* origin :
       {R"(http://127.0.0.1:8\u0000)", R"(http://127.0.0.1:8\u0000/x)",
        R"(https://x.example\u0000)", R"(https://x\u0001.example)", R"(https://x.example\u001f)",
        R"(https://x.example\u007f)", R"(https://x.example\u0085)", R"(https://x.exa\u009bmple)"}) {
    // The escape text is pasted inside a JSON string, so the origin holds the control character
    // after parsing.
    const auto merged = merge_endpoints(base, std::string(R"({"web_origin": ")") + origin + "\"}");
    ASSERT_FALSE(merged) << origin;
    EXPECT_EQ(merged.error().message, "\"web_origin\" không được chứa ký tự điều khiển") << origin;
  }
  // A non-ASCII letter in the host is accepted: only control characters are refused.
  EXPECT_TRUE(merge_endpoints(base, R"({"web_origin": "https://tr\u00e1m.example"})"));
  // A full file must name an origin, while an override may leave it out.
  EXPECT_FALSE(parse_endpoints(R"({"paths": {}, "commands": {}})")) << "no origin";
}

// A broken file is left out as a whole, with one line for each problem naming the file.
TEST(Endpoints, OverrideFileProblemsAreReportedAndIgnored) {
  const Endpoints base = builtin_endpoints();
  std::vector<std::string> problems;
  // A missing file leaves the base in place and adds one line with the marker, the path and the
  // system's reason.
  Endpoints e = endpoints_with_override(base, "/nonexistent/endpoints.json", &problems);
  EXPECT_EQ(e.web_origin, base.web_origin);
  EXPECT_EQ(problems, (std::vector<std::string>{"✖ OMRA_ENDPOINTS: bỏ qua "
                                                "/nonexistent/endpoints.json: không đọc được "
                                                "(No such file or directory)"}));

  const test::TempDir dir;
  const std::string path = (dir / "endpoints_override.json").string();
  // Every problem line starts with this prefix naming the file, and the reason follows it.
  const std::string named = "✖ OMRA_ENDPOINTS: bỏ qua " + path + ": ";
  struct Case {
    const char* text;
    std::vector<std::string> reasons;
  };
  const Case cases[] = {
      // Where and what, never the text there.
      {"{\"web_origin\": ",
       {"Tệp endpoints không phải JSON: văn bản hết giữa chừng ở dòng 1, cột 16"}},
      {"{\n  \"web_origin\": \"https://bí-mật.example",
       {"Tệp endpoints không phải JSON: chuỗi không có dấu \" đóng ở dòng 2, cột 17"}},
      {"[]", {"Tệp endpoints phải là một đối tượng JSON"}},
      {R"({"paths": {"player": 12}})", {"\"paths\" → \"player\" phải là một chuỗi khác rỗng"}},
      {R"({"web_origin": "http://127.0.0.1:9\u0000"})",
       {"\"web_origin\" không được chứa ký tự điều khiển"}},
      {R"({"web_origin": "ftp://x.example", "paths": {"player": "p", "command": "/c"},
           "commands": []})",
       {"\"web_origin\" phải có dạng https://tên-máy (không có \"/\" ở cuối)",
        "\"paths\" → \"player\" phải bắt đầu bằng \"/\"", "\"commands\" phải là một đối tượng"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    { std::ofstream(path) << c.text; }
    problems.clear();
    e = endpoints_with_override(base, path.c_str(), &problems);
    EXPECT_EQ(e.web_origin, base.web_origin);
    EXPECT_EQ(e.paths, base.paths);
    // All three members equal the base: a single bad part drops the whole file.
    EXPECT_EQ(e.commands, base.commands);
    ASSERT_EQ(problems.size(), c.reasons.size());
    for (std::size_t i = 0; i < problems.size(); ++i) {
      // rfind with position 0 is a starts-with test.
      EXPECT_EQ(problems[i].rfind(named + c.reasons[i], 0), 0u) << problems[i];
      EXPECT_EQ(problems[i].find("mật"), std::string::npos) << problems[i];
    }
  }

  { std::ofstream(path) << R"({"web_origin": "http://127.0.0.1:9"})"; }
  problems.clear();
  e = endpoints_with_override(base, path.c_str(), &problems);
  // A valid override is applied with no problems reported; an http origin on a loopback address
  // with a port is accepted.
  EXPECT_EQ(e.web_origin, "http://127.0.0.1:9");
  EXPECT_TRUE(problems.empty());
}

// A FIFO named as the file is refused at once instead of waiting for a writer for good; the
// check runs in a child that an alarm ends if it blocks.
TEST(Endpoints, AFifoInPlaceOfTheFileIsRefusedWithoutBlocking) {
  const test::TempDir dir;
  const std::string path = (dir / "endpoints_fifo").string();
  // The FIFO has no writer, so a plain blocking open of it would wait forever.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // EXPECT_EXIT runs the block in a child process. If the open blocks, alarm(20) kills the child
  // and the expected exit code 0 is not met. The child exits 0 only when the base is kept and the
  // one problem line names the FIFO.
  EXPECT_EXIT(
      {
        ::alarm(20);
        std::vector<std::string> problems;
        const Endpoints base = builtin_endpoints();
        const Endpoints e = endpoints_with_override(base, path.c_str(), &problems);
        const bool refused =
            e.web_origin == base.web_origin &&
            problems == std::vector<std::string>{"✖ OMRA_ENDPOINTS: bỏ qua " + path +
                                                 ": không đọc được (không phải tệp thường mà "
                                                 "là một FIFO)"};
        std::exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace omra
