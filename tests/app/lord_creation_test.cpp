#include "app/lord_creation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "app/lord_tables.h"
#include "data/json_fields.h"
#include "jobs_fixture.h"

namespace omra {
namespace {

using test::FakeGameServer;
using test::FakeReply;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::StartsWith;

const std::string& kPlayerPath = test::role_path("player");
const std::string& kNamesPath = test::role_path("name_list");
constexpr const char* kCommand = "lord_create";

Json J(const char* text) {
  return Json::parse(text);
}

TEST(LordName, WeightTrimAndChoices) {
  struct Weight {
    const char* name;
    std::size_t weight;
  };
  const Weight weights[] = {
      {"Lý", 3},   {"Long", 4}, {"Nguyễn Văn Long", 17},
      {"", 0},     {"~ ", 2},   {"Đặng Thanh Phúc", 18},
      {"日本", 4}, {"🐉", 2},
  };
  for (const Weight& w : weights) EXPECT_EQ(lord_name_weight(w.name), w.weight) << w.name;
  EXPECT_EQ(trim_name("  Lý \t\n"), "Lý");
  EXPECT_EQ(trim_name(" a b "), "a b");
  EXPECT_EQ(trim_name("   "), "");

  struct Choice {
    const char* cfg;
    std::string name;
    std::int64_t gender, profession, region;
  };
  const Choice choices[] = {
      {R"({})", "", 1, 0, 13},
      {R"({"tao_nv": {}})", "", 1, 0, 13},
      {R"({"tao_nv": [1]})", "", 1, 0, 13},
      {R"({"tao_nv": {"ten": "A"}})", "A", 0, 0, 0},
      {R"({"tao_nv": {"ten": 5, "gioi_tinh": "2", "nghe": 2, "vung": 16}})", "5", 2, 2, 16},
  };
  for (const Choice& c : choices) {
    const LordChoices got = lord_choices_of(J(c.cfg));
    EXPECT_EQ(got.name, c.name) << c.cfg;
    EXPECT_EQ(got.gender, c.gender) << c.cfg;
    EXPECT_EQ(got.profession, c.profession) << c.cfg;
    EXPECT_EQ(got.region, c.region) << c.cfg;
  }
}

TEST(LordName, FreeNamesFromTheList) {
  struct Case {
    const char* reply;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {R"({"data": [{"name": "A", "used": true}, {"ten": "B"}, "C", 5]})", {"B", "C"}},
      {R"(["X", "", {"emperorName": "Y", "daDung": 0}, {"name": 3, "ten": "Z"}])", {"X", "Y", "Z"}},
      {R"({"names": "no", "list": ["L"], "data": ["D"]})", {"L"}},
      {R"([{"name": "T", "taken": "x"}, {"name": "U", "coNguoiDung": [1]},
          {"name": "V", "isUsed": 1.5}, {"name": ""}])",
       {}},
      {R"({"ok": true})", {}},
      {R"(null)", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(free_name_candidates(J(c.reply)), c.names) << c.reply;
}

TEST(LordName, GeneratedNamesAreNeverTooHeavy) {
  // Every combination of picks: the first fitting form wins, and it always fits.
  for (std::size_t a = 0; a < 12; ++a) {
    for (std::size_t b = 0; b < 16; ++b) {
      std::size_t calls = 0;
      const std::string name = generate_lord_name([&](std::size_t n) {
        const std::size_t k = calls++ % 3;
        return k == 0 ? a % n : (k == 1 ? b % n : (a + b) % n);
      });
      EXPECT_LE(lord_name_weight(name), kMaxLordNameWeight) << name;
    }
  }
  // All first entries fit as three names.
  EXPECT_EQ(generate_lord_name([](std::size_t) { return 0; }), "Lý Văn Long");
  // Always the last entries: "Ngô Thanh Phúc" weighs 16, so the two-name form is taken.
  EXPECT_EQ(generate_lord_name([](std::size_t n) { return n - 1; }), "Ngô Phúc");
  for (int i = 0; i < 50; ++i) EXPECT_LT(random_pick(7), 7u);
}

TEST(LordName, ExistsInTheLooseSense) {
  for (const char* yes : {R"({"emperorCreated": 1})", R"({"emperorCreated": "x"})",
                          R"({"emperorCreated": true})", R"({"emperorCreated": [0]})"})
    EXPECT_TRUE(lord_exists(J(yes))) << yes;
  for (const char* no : {R"({"emperorCreated": 0})", R"({"emperorCreated": ""})", R"({})",
                         R"({"emperorCreated": null})", R"({"emperorCreated": false})", "[]"})
    EXPECT_FALSE(lord_exists(J(no))) << no;
}

class CreateLord : public test::JobsFixture {
 protected:
  void player_is(const Json& player) {
    server.script(kPlayerPath, FakeReply::json({{"player", player}, {"snap", "s1.2"}}));
  }
  std::vector<std::string> sent_names() {
    std::vector<std::string> out;
    for (const auto& r : server.requests_to(kCommand))
      out.push_back(json_string(json_member(*r.json, "args"), "emperorName"));
    return out;
  }
  void run(const Json& cfg) {
    account = new_account("an", "pw", "s1", cfg);
    client = logged_in_client(*account);
    log = make_log_sink(-1);
    create_lord(*account, client, log);
  }
  std::shared_ptr<Account> account;
  std::shared_ptr<Client> client;
};

TEST_F(CreateLord, NothingWhenTheLordExists) {
  player_is(J(R"({"emperorCreated": 1})"));
  run(J(R"({"tao_nv": {"ten": "A"}})"));
  EXPECT_EQ(server.count(kCommand), 0u);
  EXPECT_TRUE(lines().empty());
}

TEST_F(CreateLord, AnUnreadablePlayerIsSaid) {
  server.script(kPlayerPath, FakeReply::json({{"message", "bảo trì"}}, 503));
  run(Json::object());
  EXPECT_THAT(lines(), ElementsAre("[an@s1]   ! Tạo quân chủ: không đọc được hồ sơ: bảo trì"));
  EXPECT_EQ(server.count(kCommand), 0u);
}

TEST_F(CreateLord, TheTypedNameTrimmedWithTheChoices) {
  player_is(J(R"({"emperorCreated": 0})"));
  run(J(R"({"tao_nv": {"ten": "  Lý  ", "gioi_tinh": 2, "nghe": 2, "vung": 5}})"));
  const auto sent = server.requests_to(kCommand);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(dump_json(sent[0].json->at("args")),
            R"({"area":5,"emperorName":"Lý","gender":2,"professionType":2})");
  EXPECT_EQ(server.count(kNamesPath), 0u);
  EXPECT_THAT(lines(),
              ElementsAre("[an@s1] ✔ Đã tạo quân chủ Lý — Nữ · Đạo sĩ (Nội Chính) · vùng Hoài "
                          "Phương."));
}

TEST_F(CreateLord, ATooHeavyNameIsRefusedWithoutACommand) {
  player_is(J(R"({"emperorCreated": ""})"));
  run(J(R"({"tao_nv": {"ten": " Nguyễn Văn Long "}})"));
  EXPECT_EQ(server.count(kCommand), 0u);
  EXPECT_THAT(lines(), ElementsAre("[an@s1] ✖ Tên nhân vật \"Nguyễn Văn Long\" quá dài (tối đa "
                                   "15, chữ có dấu tính 2) — chưa tạo quân chủ."));
  // Eight letters with diacritics weigh 16.
  run(J(R"({"tao_nv": {"ten": "ĐặĐặĐặĐặ"}})"));
  EXPECT_EQ(server.count(kCommand), 0u);
}

TEST_F(CreateLord, ATypedNameIsTriedOnce) {
  player_is(Json::object());
  server.script(kCommand, FakeReply::json({{"ok", false}, {"message", "Tên đã có người dùng"}}));
  run(J(R"({"tao_nv": {"ten": "Lê Lợi"}})"));
  EXPECT_EQ(sent_names(), std::vector<std::string>{"Lê Lợi"});
  EXPECT_THAT(lines(), ElementsAre("[an@s1] ✖ Tạo quân chủ thất bại: Tên đã có người dùng"));
}

TEST_F(CreateLord, AFreeNameFromTheServer) {
  player_is(Json::object());
  server.script(kNamesPath,
                FakeReply::json(J(R"({"data": [{"name": "A", "used": true}, {"ten": "B"}, "C",
                                               5]})")));
  // Unread choices: profession 5 and region 0 are sent as they are, shown as row 0 and
  // "Kinh Châu".
  run(J(R"({"tao_nv": {"ten": "", "gioi_tinh": 1, "nghe": 5, "vung": 0}})"));
  ASSERT_EQ(sent_names().size(), 1u);
  EXPECT_THAT(sent_names()[0], AnyOf("B", "C"));
  const Json args = server.requests_to(kCommand)[0].json->at("args");
  EXPECT_EQ(args["professionType"], 5);
  EXPECT_EQ(args["area"], 0);
  EXPECT_THAT(lines(), ElementsAre("[an@s1] ✔ Đã tạo quân chủ " + sent_names()[0] +
                                   " — Nam · Giáp sĩ (Võ Lực) · vùng Kinh Châu."));
}

TEST_F(CreateLord, AGeneratedNameIsTriedOnce) {
  player_is(Json::object());
  server.script(kNamesPath, FakeReply::json(J(R"({"names": []})")));
  server.script(kCommand, FakeReply::json({{"ok", false}, {"message", "lỗi"}}));
  run(Json::object());
  ASSERT_EQ(sent_names().size(), 1u);
  EXPECT_LE(lord_name_weight(sent_names()[0]), kMaxLordNameWeight);
  EXPECT_THAT(lines(), ElementsAre("[an@s1] ✖ Tạo quân chủ thất bại: lỗi"));
  // Defaults of missing choices.
  const Json args = server.requests_to(kCommand)[0].json->at("args");
  EXPECT_EQ(dump_json(args), R"({"area":13,"emperorName":")" + sent_names()[0] +
                                 R"(","gender":1,"professionType":0})");
}

TEST_F(CreateLord, AtMostThreeListNamesAndTheLastErrorIsShown) {
  player_is(Json::object());
  server.script(kNamesPath, FakeReply::json(J(R"(["N1", "N2", "N3", "N4"])")));
  server.script_sequence(kCommand, {FakeReply::json({{"ok", false}, {"message", "một"}}),
                                    FakeReply::json({{"ok", false}, {"message", "hai"}}),
                                    FakeReply::json({{"ok", false}, {"message", "ba"}}),
                                    FakeReply::json({{"ok", true}})});
  run(Json::object());
  const std::vector<std::string> names = sent_names();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
  EXPECT_THAT(lines(), ElementsAre("[an@s1] ✖ Tạo quân chủ thất bại: ba"));

  // A name list that fails to load counts as empty: one generated name.
  server.clear_requests();
  server.script(kNamesPath, FakeReply::json({{"message", "x"}}, 500));
  server.script(kCommand, FakeReply::json({{"ok", true}}));
  run(Json::object());
  EXPECT_EQ(sent_names().size(), 1u);
  EXPECT_THAT(lines().at(0), StartsWith("[an@s1] ✔ Đã tạo quân chủ "));
}

TEST_F(CreateLord, TheSecondCandidateAfterOneFailure) {
  player_is(Json::object());
  server.script(kNamesPath, FakeReply::json(J(R"(["P", "Q"])")));
  server.script_sequence(kCommand, {FakeReply::json({{"ok", false}, {"message", "trùng"}}),
                                    FakeReply::json({{"ok", true}})});
  run(Json::object());
  const std::vector<std::string> names = sent_names();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0], names[1]);
  EXPECT_THAT(lines(), ElementsAre("[an@s1] ✔ Đã tạo quân chủ " + names[1] +
                                   " — Nam · Giáp sĩ (Võ Lực) · vùng Kinh Châu."));
}

TEST(LordTables, NamesOfChoices) {
  EXPECT_EQ(profession_of(1).class_name, "Chân nhân");
  EXPECT_EQ(profession_of(-1).attribute, "Võ Lực");
  EXPECT_EQ(region_name(1), "Đông Doanh");
  EXPECT_EQ(region_name(16), "Quỷ Phương");
  EXPECT_EQ(region_name(17), "Kinh Châu");
  EXPECT_EQ(gender_name(1), "Nam");
  EXPECT_EQ(gender_name(0), "Nữ");
}

}  // namespace
}  // namespace omra
