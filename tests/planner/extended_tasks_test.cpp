/*
 * Tests the extended tasks run by code from the settings' "ts" block. The first tests cover the
 * pure readers for parameters, names and training targets. The rest run each task against the fake
 * server and compare the written lines and the commands sent. For the missing-gifts task, each
 * switch gates one or more state queries. For the every-city task, the fixture keeps the server's
 * selected city and can refuse or drop switches, so the tests can check which city the work lands
 * on. The last group runs the planner-backed building, research and training tasks.
 */
#include "planner/extended_tasks.h"

#include <limits>
#include <mutex>
#include <set>

#include "data/json_fields.h"
#include "tests/planner/city_player.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

// Joins expected pieces in order, so a whole run's output can be built from per-city parts.
Lines concat(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Sent concat_sent(std::initializer_list<Sent> parts) {
  Sent out;
  for (const Sent& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Keeps only command names, so the cases compare which queries ran and in what order, regardless
// of arguments.
std::vector<std::string> names_of(const Sent& sent) {
  std::vector<std::string> out;
  for (const SentCommand& c : sent) out.push_back(c.command);
  return out;
}

// ------------------------------------------------------------------ parameters, name, target

TEST(ExtendedTaskParams, StoredBlockOfAnyKindElseTheCatalogueDefaults) {
  // The block stored at cfg["ts"][code] is returned whatever its kind, including null and text.
  // Only when that key is absent, or cfg or ts is not an object, do these defaults come back.
  const Json defaults = Json{{"me", 500}};
  const struct {
    const char* name;
    Json cfg;
    Json want;
  } cases[] = {
      {"stored object", Json{{"ts", {{"luyen_linh", {{"me", 800}}}}}}, Json{{"me", 800}}},
      {"stored empty object", Json{{"ts", {{"luyen_linh", Json::object()}}}}, Json::object()},
      {"stored null stays null", Json{{"ts", {{"luyen_linh", nullptr}}}}, Json(nullptr)},
      {"stored text", Json{{"ts", {{"luyen_linh", "abc"}}}}, Json("abc")},
      {"other task only", Json{{"ts", {{"xay_dung", {{"me", 1}}}}}}, defaults},
      {"ts not an object", Json{{"ts", Json::array({1})}}, defaults},
      {"no ts", Json::object(), defaults},
      {"settings not an object", Json(7), defaults},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dump_json(extended_task_params(c.cfg, "luyen_linh")), dump_json(c.want)) << c.name;
}

TEST(ExtendedTaskName, FirstEntryWhoseCodeIsTheTextElseTheCode) {
  // The first object whose "ma" equals the code as text gives its "ten". Non-objects and the
  // numeric code 5 never match, a missing "ten" gives empty, and a numeric "ten" prints as digits.
  // With no match, the code itself is returned.
  const Json::array_t catalogue = Json::parse(R"([
      "not an entry",
      {"ma": 5, "ten": "numeric code"},
      {"ma": "a", "ten": "Việc A"},
      {"ma": "a", "ten": "second A"},
      {"ma": "b"},
      {"ma": "c", "ten": 12}
  ])");
  const struct {
    const char* code;
    const char* want;
  } cases[] = {
      {"a", "Việc A"}, {"b", ""}, {"c", "12"}, {"5", "5"}, {"zz", "zz"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(extended_task_name(catalogue, c.code), c.want) << c.code;
}

TEST(TrainingTarget, MeWhenPresentElseFiveHundred) {
  // A present "me" is read leniently: numeric text counts, a double truncates, and 1e300 saturates
  // to int64 max. Other text and null give 0. Only an absent "me", or params that are not an
  // object, give kDefaultTrainingTarget.
  const struct {
    const char* name;
    Json params;
    std::int64_t want;
  } cases[] = {
      {"number", Json{{"me", 800}}, 800},
      {"numeric text", Json{{"me", "800"}}, 800},
      {"double", Json{{"me", 750.9}}, 750},
      {"non-numeric text", Json{{"me", "nhiều"}}, 0},
      {"null", Json{{"me", nullptr}}, 0},
      {"absent", Json{{"khac", 1}}, kDefaultTrainingTarget},
      {"not an object", Json("me"), kDefaultTrainingTarget},
      {"huge", Json{{"me", 1e300}}, std::numeric_limits<std::int64_t>::max()},
  };
  for (const auto& c : cases) EXPECT_EQ(training_target(c.params), c.want) << c.name;
}

// ------------------------------------------------------------------ runs against the server

class ExtendedTaskTest : public ContextFixture {
 protected:
  // Each test starts with no player loaded and sets one itself when the task needs it.
  ExtendedTaskTest() : ContextFixture(StartingPlayer::none) {}

  // Runs one extended task by code with the given settings, writing into the fixture's lines and
  // requests.
  void run(const std::string& code, const Json& cfg = Json::object()) {
    run_extended_task(ctx, code, cfg);
  }
  // Builds settings whose "ts" block holds params under code.
  static Json with_params(const std::string& code, const Json& params) {
    return Json{{"ts", {{code, params}}}};
  }
};

// A code with no task writes only a header naming the code itself, since no catalogue entry
// matches, and it sends nothing even when params are set.
TEST_F(ExtendedTaskTest, AnUnknownCodeOnlyGetsItsHeader) {
  set_player(city_player({{200, 1, 2}}));
  run("viec_khac", with_params("viec_khac", {{"anDan", true}}));
  EXPECT_EQ(take_lines(), Lines{"— Việc mở rộng (chạy bằng lệnh gốc): viec_khac —"});
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ExtendedTaskTest, CoinMineIsANoticeOnly) {
  // This task writes its header and a notice, then sends nothing.
  run("dao_mo_xu");
  EXPECT_EQ(take_lines(),
            (Lines{"— Việc mở rộng (chạy bằng lệnh gốc): Đào mỏ xu —",
                   "  ! Mỏ Xu: server không mở lệnh gốc riêng ngoài hệ Trợ thủ (đã rà catalog 330 "
                   "lệnh) — việc này chỉ chạy được qua hệ Trợ thủ của game tool không giả lập "
                   "được. Các việc mở rộng còn lại chạy bình thường."}));
  EXPECT_TRUE(server.requests().empty());
}

// ------------------------------------------------------------------ qua_thieu

const char* const kGiftsHeader = "— Việc mở rộng (chạy bằng lệnh gốc): Nhận quà còn thiếu —";

TEST_F(ExtendedTaskTest, MissingGiftsStepsFollowTheirSwitches) {
  // Expected queries in their fixed order when every switch is on. quaMoiNgay gates both gift
  // queries, and ruongBang gates mail_list.
  const std::vector<std::string> all{"check_in_state", "daily_gift_state", "online_gift_state",
                                     "welfare_state",  "challenge_state",  "stamina_meal_state",
                                     "mail_list"};
  // Removes the named queries while keeping the order of all.
  const auto without = [&](std::set<std::string> gone) {
    std::vector<std::string> out;
    for (const std::string& c : all)
      if (gone.count(c) == 0) out.push_back(c);
    return out;
  };
  const struct {
    // An absent switch stays on, and so does every switch when the block is empty or not an
    // object. Switches read as off for false, integer 0, null, an array or text, even "1". The
    // double 0.0 reads as on.
    const char* name;
    Json cfg;
    std::vector<std::string> queries;
  } cases[] = {
      {"catalogue defaults", Json::object(), all},
      {"empty block", with_params("qua_thieu", Json::object()), all},
      {"block not an object", with_params("qua_thieu", "tắt"), all},
      {"quaMoiNgay false skips both gift tasks", with_params("qua_thieu", {{"quaMoiNgay", false}}),
       without({"daily_gift_state", "online_gift_state"})},
      {"vuotDau 0", with_params("qua_thieu", {{"vuotDau", 0}}), without({"challenge_state"})},
      {"vuotDau as text is off", with_params("qua_thieu", {{"vuotDau", "1"}}),
       without({"challenge_state"})},
      {"vuotDau as a double is on", with_params("qua_thieu", {{"vuotDau", 0.0}}), all},
      {"diemDanh null", with_params("qua_thieu", {{"diemDanh", nullptr}}),
       without({"check_in_state"})},
      {"phucLoi, buaCom, ruongBang off",
       with_params("qua_thieu", {{"phucLoi", false}, {"buaCom", 0}, {"ruongBang", Json::array()}}),
       without({"welfare_state", "stamina_meal_state", "mail_list"})},
      {"every switch off",
       with_params("qua_thieu", {{"diemDanh", false},
                                 {"quaMoiNgay", false},
                                 {"phucLoi", false},
                                 {"vuotDau", false},
                                 {"buaCom", false},
                                 {"ruongBang", false}}),
       {}},
  };
  for (const auto& c : cases) {
    // Clears the previous case's requests and lines so each case is compared alone.
    reset();
    run("qua_thieu", c.cfg);
    EXPECT_EQ(names_of(sent()), c.queries) << c.name;
    ASSERT_FALSE(lines.empty()) << c.name;
    // The header is always written first, even when no query is sent.
    EXPECT_EQ(lines.front(), kGiftsHeader) << c.name;
  }
}

TEST_F(ExtendedTaskTest, MissingGiftsWithNothingDueWritesEachStepInOrder) {
  // With nothing scripted on the server, every step reports in switch order and claims nothing.
  run("qua_thieu");
  EXPECT_EQ(take_lines(),
            (Lines{kGiftsHeader, "  · Điểm danh 8: chưa mở (cần cấp ?)",
                   "  · Quà mỗi ngày: chưa mốc nào nhận được (nạp hôm nay 0 Xu)",
                   "  · Phúc lợi: quà miễn phí hôm nay đã nhận", "  · Vượt đấu: đã kiểm tra",
                   "  · Bữa cơm hoạt lực: đã kiểm tra — nhận bữa qua Pha 1 khi tới mốc",
                   "  · Thư: trống (chưa đọc 0)"}));
}

TEST_F(ExtendedTaskTest, MissingGiftsClaimsWhatIsDue) {
  // A check-in state with choNhan 1 and dem 3 leads to a check_in with chon 0 and ngay 4. Only one
  // of the two mails has coQua, so the claim reports one mail.
  server.script(
      "check_in_state",
      FakeReply::json(
          {{"ok", true}, {"result", {{"meta", {{"hien", true}, {"choNhan", 1}, {"dem", 3}}}}}}));
  server.script(
      "mail_list",
      FakeReply::json(
          {{"ok", true}, {"result", {{"meta", {{"mails", {{{"coQua", 1}}, {{"id", 2}}}}}}}}}));
  run("qua_thieu",
      with_params(
          "qua_thieu",
          {{"quaMoiNgay", false}, {"phucLoi", false}, {"vuotDau", false}, {"buaCom", false}}));
  EXPECT_EQ(sent(), (Sent{{"check_in_state", Json::object()},
                          {"check_in", {{"chon", 0}, {"ngay", 4}}},
                          {"mail_list", {{"loai", ""}}},
                          {"mail_claim_all", {{"loai", ""}}}}));
  EXPECT_EQ(take_lines(), (Lines{kGiftsHeader, "  ✔ Điểm danh 8 ngày 4 — xong",
                                 "  ✔ Thư: nhận đính kèm (1 thư) — xong"}));
}

TEST_F(ExtendedTaskTest, ChallengeAndMealChecksReportWhatTheServerSaid) {
  // Only the challenge and meal steps stay on, so the lines show just their reports.
  const Json only_checks = with_params(
      "qua_thieu",
      {{"diemDanh", false}, {"quaMoiNgay", false}, {"phucLoi", false}, {"ruongBang", false}});
  const char* const kMeal = "  · Bữa cơm hoạt lực: đã kiểm tra — nhận bữa qua Pha 1 khi tới mốc";
  const auto meta = [](Json m) {
    return FakeReply::json({{"ok", true}, {"result", {{"meta", m}}}});
  };
  const struct {
    const char* name;
    FakeReply reply;
    Lines lines;
  } cases[] = {
      {"message", meta({{"message", "Còn 3 lượt"}}), {"  · Vượt đấu: Còn 3 lượt", kMeal}},
      {"numeric message", meta({{"message", 7}}), {"  · Vượt đấu: 7", kMeal}},
      {"empty message", meta({{"message", ""}}), {"  · Vượt đấu: đã kiểm tra", kMeal}},
      {"state not an object", meta(Json::array({1, 2})), {}},
      {"refused read",
       FakeReply::json({{"ok", false}, {"message", "Bảo trì"}}),
       {"  ! challenge_state lỗi: Bảo trì", "  · Vượt đấu: đã kiểm tra",
        "  ! stamina_meal_state lỗi: Bảo trì", kMeal}},
  };
  for (const auto& c : cases) {
    reset();
    server.script("challenge_state", c.reply);
    server.script("stamina_meal_state", c.reply);
    run("qua_thieu", only_checks);
    EXPECT_EQ(take_lines(), concat({{kGiftsHeader}, c.lines})) << c.name;
    // Both queries are sent in every case, whatever the reply.
    EXPECT_EQ(sent(),
              (Sent{{"challenge_state", Json::object()}, {"stamina_meal_state", Json::object()}}))
        << c.name;
  }
}

// ------------------------------------------------------------------ noi_chinh_moi

// Three cities: A (1) low morale with a hospital, B (2) content without one, C (3) low morale
// with a hospital; which city a line speaks of shows which city the work judged.
Json city(int id, const char* name, int morale, bool hospital) {
  Json buildings = Json::array();
  // Building type 200 at position 7 is the only building a city ever gets here, so any building
  // means a hospital.
  if (hospital) buildings.push_back({{"named", 200}, {"level", 1}, {"position", 7}});
  return Json{{"cityId", id},
              {"name", name},
              {"morale", morale},
              {"lastAppeaseAt", 0},
              {"buildings", buildings}};
}
const Json kA = city(1, "Triều Ca", 50, true);
const Json kB = city(2, "Tây Kỳ", 90, false);
const Json kC = city(3, "Mạnh Tân", 40, true);

const char* const kEveryCityHeader = "— Việc mở rộng (chạy bằng lệnh gốc): Nội chính mọi thành —";

// Expected appease report: morale at 70 or above skips, and below 70 the city_appease command
// runs.
Lines appease_lines(const Json& c) {
  const std::int64_t m = json_i64(c, "morale");
  if (m >= 70) return {"  · An dân: dân tâm " + std::to_string(m) + " ≥ ngưỡng 70 — bỏ qua"};
  return {"  ✔ An dân (phát lương thực, dân tâm " + std::to_string(m) + ") — xong"};
}
// Expected heal report, which depends only on whether the city has a building.
Lines heal_lines(const Json& c) {
  if (json_array(c, "buildings").empty())
    return {"  · Chữa thương: chưa có Bệnh viện (200) — bỏ qua"};
  return {"  ✔ Chữa thương (thường) — xong"};
}
Lines work_lines(const Json& c) {
  return concat({appease_lines(c), heal_lines(c)});
}
Lines switch_line(const Json& c) {
  return {"  ✔ Nội chính mọi thành: chuyển " + json_string(c, "name") + " — xong"};
}
const Lines kBackLine{"  ✔ Nội chính mọi thành: trả về thành chính — xong"};

// Commands in the same order as the lines: city_appease with oper 0, then hospital_heal in normal
// mode.
Sent work_sent(const Json& c) {
  Sent out;
  if (json_i64(c, "morale") < 70) out.push_back({"city_appease", {{"oper", 0}}});
  if (!json_array(c, "buildings").empty()) out.push_back({"hospital_heal", {{"mode", "normal"}}});
  return out;
}
SentCommand switch_to(const Json& c) {
  return {"city_switch", {{"cityId", json_i64(c, "cityId")}}};
}

class EveryCityTest : public ExtendedTaskTest {
 protected:
  // The server keeps the selected city and answers a switch with the player as it then
  // stands; a switch to a city of `refused_` is turned down.
  void serve_world(Json cities, int current) {
    world_ = Json{{"currentCityId", current}, {"cities", std::move(cities)}};
    set_player(world_);
    // world_ and refused_ are shared with this handler, so each access inside it takes mutex_.
    server.script_handler("city_switch", [this](const RecordedRequest& r) {
      std::lock_guard lock(mutex_);
      const std::int64_t id = json_i64(json_member(*r.json, "args"), "cityId");
      if (refused_.count(id) != 0)
        return FakeReply::json({{"ok", false}, {"message", "Đang có quân hành quân"}});
      // Only an accepted switch moves the selected city, and the reply carries the whole world as
      // the player.
      world_["currentCityId"] = id;
      return FakeReply::json({{"ok", true}, {"result", Json::object()}, {"player", world_}});
    });
  }

  // Guards world_ and refused_ against the server-side handler.
  std::mutex mutex_;
  // The server's player as it stands, including currentCityId.
  Json world_;
  // City ids whose switch is turned down. The handler reads it when each switch arrives.
  std::set<std::int64_t> refused_;
};

TEST_F(EveryCityTest, CurrentCityFirstWorksOnEachThenSwitchesBack) {
  // The start city A is worked without a switch. Each other city is switched to in list order, and
  // one final switch returns to A.
  serve_world(Json::array({kA, kB, kC}), 1);
  run("noi_chinh_moi");
  EXPECT_EQ(take_lines(), concat({{kEveryCityHeader},
                                  work_lines(kA),
                                  switch_line(kB),
                                  work_lines(kB),
                                  switch_line(kC),
                                  work_lines(kC),
                                  kBackLine}));
  EXPECT_EQ(sent(), concat_sent({work_sent(kA),
                                 {switch_to(kB)},
                                 work_sent(kB),
                                 {switch_to(kC)},
                                 work_sent(kC),
                                 {switch_to(kA)}}));
}

TEST_F(EveryCityTest, CurrentCityInTheMiddleIsSelectedAgainOnItsTurn) {
  // Being current at the start does not spare A a switch when it is listed second. After B the
  // server holds B, so A is switched to again.
  serve_world(Json::array({kB, kA, kC}), 1);
  run("noi_chinh_moi");
  EXPECT_EQ(take_lines(), concat({{kEveryCityHeader},
                                  switch_line(kB),
                                  work_lines(kB),
                                  switch_line(kA),
                                  work_lines(kA),
                                  switch_line(kC),
                                  work_lines(kC),
                                  kBackLine}));
  EXPECT_EQ(sent(), concat_sent({{switch_to(kB)},
                                 work_sent(kB),
                                 {switch_to(kA)},
                                 work_sent(kA),
                                 {switch_to(kC)},
                                 work_sent(kC),
                                 {switch_to(kA)}}));
}

TEST_F(EveryCityTest, SwitchesChooseTheWork) {
  // anDan false keeps only the heal, and chuaThuong 0 keeps only the appease. A block that is not
  // an object leaves both on.
  const struct {
    const char* name;
    Json params;
    Lines (*lines)(const Json&);
  } cases[] = {
      {"anDan false only heals", {{"anDan", false}}, heal_lines},
      {"chuaThuong 0 only appeases", {{"chuaThuong", 0}}, appease_lines},
      {"empty block does both", Json::object(), work_lines},
      {"block not an object does both", Json::array({false}), work_lines},
  };
  for (const auto& c : cases) {
    reset();
    serve_world(Json::array({kA, kC}), 1);
    run("noi_chinh_moi", with_params("noi_chinh_moi", c.params));
    EXPECT_EQ(take_lines(),
              concat({{kEveryCityHeader}, c.lines(kA), switch_line(kC), c.lines(kC), kBackLine}))
        << c.name;
  }
}

TEST_F(EveryCityTest, ARefusedSwitchSkipsThatCity) {
  // The refusal line carries the server's message.
  const auto refusal = [](const Json& c) {
    return Lines{"  ! Nội chính mọi thành: chuyển " + json_string(c, "name") +
                 " bị từ chối: Đang có quân hành quân"};
  };
  const struct {
    const char* name;
    Json cities;
    std::set<std::int64_t> refused;
    Lines lines;
    Sent sent;
  } cases[] = {
      // The server stays on A: B's work is not done on A a second time, and C is compared with
      // A, the city still selected.
      {"the middle city refused",
       Json::array({kA, kB, kC}),
       {2},
       concat({work_lines(kA), refusal(kB), switch_line(kC), work_lines(kC), kBackLine}),
       concat_sent(
           {work_sent(kA), {switch_to(kB), switch_to(kC)}, work_sent(kC), {switch_to(kA)}})},
      {"the start city after a refused one is not switched to",
       Json::array({kB, kA, kC}),
       {2},
       concat({refusal(kB), work_lines(kA), switch_line(kC), work_lines(kC), kBackLine}),
       concat_sent(
           {{switch_to(kB)}, work_sent(kA), {switch_to(kC)}, work_sent(kC), {switch_to(kA)}})},
      {"the last city refused: still switched back from B",
       Json::array({kA, kB, kC}),
       {3},
       concat({work_lines(kA), switch_line(kB), work_lines(kB), refusal(kC), kBackLine}),
       concat_sent(
           {work_sent(kA), {switch_to(kB)}, work_sent(kB), {switch_to(kC), switch_to(kA)}})},
      {"every other city refused: the server never left A",
       Json::array({kA, kB, kC}),
       {2, 3},
       concat({work_lines(kA), refusal(kB), refusal(kC)}),
       concat_sent({work_sent(kA), {switch_to(kB), switch_to(kC)}})},
  };
  for (const auto& c : cases) {
    reset();
    refused_ = c.refused;
    serve_world(c.cities, 1);
    run("noi_chinh_moi");
    EXPECT_EQ(take_lines(), concat({{kEveryCityHeader}, c.lines})) << c.name;
    EXPECT_EQ(sent(), c.sent) << c.name;
  }
}

// The reply to one switch is lost: the server may or may not have made it, and the player read
// that follows (with its resends) says which city it holds, or fails too.
TEST_F(EveryCityTest, ALostSwitchIsReadBackFromTheServer) {
  // taken: the server applied the switch. not_taken: it did not. read_fails: every player read
  // drops too.
  enum class Then { taken, not_taken, read_fails };
  const auto lost = [](const Json& c) {
    return Lines{"  ! Nội chính mọi thành: chuyển " + json_string(c, "name") +
                 " bị từ chối: Mất phản hồi sau khi gửi lệnh ghi (Empty reply from server) — "
                 "không gửi lại; kiểm chứng lại ở vòng sau"};
  };
  // Formats commands as "name args-json" to match sent_requests.
  const auto requests = [](const Sent& sent) {
    Lines out;
    for (const SentCommand& c : sent) out.push_back(c.command + " " + dump_json(c.args));
    return out;
  };
  const auto work = [&](const Json& c) { return requests(work_sent(c)); };
  const auto to = [&](const Json& c) { return requests({switch_to(c)}); };
  const Lines read{"GET /api/game/player"};
  // A dropped read appears as three identical requests: the first try and its resends.
  const Lines failed_read = concat({read, read, read});
  // Cities B, A (current at the start), C: the first, the middle and the last lose the reply.
  const struct {
    const char* name;
    std::int64_t lost_city;
    Then then;
    Lines lines;
    Lines requests;
  } cases[] = {
      // The server holds B: B's work runs, A is switched to, and so is A at the end.
      {"first, taken", 2, Then::taken,
       concat({lost(kB), work_lines(kB), switch_line(kA), work_lines(kA), switch_line(kC),
               work_lines(kC), kBackLine}),
       concat({to(kB), read, work(kB), to(kA), work(kA), to(kC), work(kC), read, to(kA)})},
      // The server stayed on A: B is skipped and A needs no switch.
      {"first, not taken", 2, Then::not_taken,
       concat({lost(kB), work_lines(kA), switch_line(kC), work_lines(kC), kBackLine}),
       concat({to(kB), read, work(kA), to(kC), work(kC), read, to(kA)})},
      // Nothing known: B is skipped and A is switched to although the cache still names it.
      {"first, read fails", 2, Then::read_fails,
       concat(
           {lost(kB), switch_line(kA), work_lines(kA), switch_line(kC), work_lines(kC), kBackLine}),
       concat({to(kB), failed_read, to(kA), work(kA), to(kC), work(kC), failed_read, to(kA)})},
      {"middle, taken", 1, Then::taken,
       concat({switch_line(kB), work_lines(kB), lost(kA), work_lines(kA), switch_line(kC),
               work_lines(kC), kBackLine}),
       concat({to(kB), work(kB), to(kA), read, work(kA), to(kC), work(kC), read, to(kA)})},
      // The server stayed on B: A's work does not land on B a second time.
      {"middle, not taken", 1, Then::not_taken,
       concat(
           {switch_line(kB), work_lines(kB), lost(kA), switch_line(kC), work_lines(kC), kBackLine}),
       concat({to(kB), work(kB), to(kA), read, to(kC), work(kC), read, to(kA)})},
      {"middle, read fails", 1, Then::read_fails,
       concat(
           {switch_line(kB), work_lines(kB), lost(kA), switch_line(kC), work_lines(kC), kBackLine}),
       concat({to(kB), work(kB), to(kA), failed_read, to(kC), work(kC), failed_read, to(kA)})},
      {"last, taken", 3, Then::taken,
       concat({switch_line(kB), work_lines(kB), switch_line(kA), work_lines(kA), lost(kC),
               work_lines(kC), kBackLine}),
       concat({to(kB), work(kB), to(kA), work(kA), to(kC), read, work(kC), read, to(kA)})},
      // The fresh read at the end finds A still selected: no switch back.
      {"last, not taken", 3, Then::not_taken,
       concat({switch_line(kB), work_lines(kB), switch_line(kA), work_lines(kA), lost(kC)}),
       concat({to(kB), work(kB), to(kA), work(kA), to(kC), read, read})},
      // The cache names A, yet the switch back is sent, as the server may hold C.
      {"last, read fails", 3, Then::read_fails,
       concat(
           {switch_line(kB), work_lines(kB), switch_line(kA), work_lines(kA), lost(kC), kBackLine}),
       concat({to(kB), work(kB), to(kA), work(kA), to(kC), failed_read, failed_read, to(kA)})},
  };
  for (const auto& c : cases) {
    reset();
    serve_world(Json::array({kB, kA, kC}), 1);
    // The first switch to the lost city is made, or not, and its connection closes before the
    // reply; every other switch is answered.
    bool lost_once = false;
    server.script_handler("city_switch", [this, &c, &lost_once](const RecordedRequest& r) {
      std::lock_guard lock(mutex_);
      const std::int64_t id = json_i64(json_member(*r.json, "args"), "cityId");
      // std::exchange makes only the first switch to the lost city drop. A later switch to it,
      // such as the final return to A, is answered.
      const bool lose = id == c.lost_city && !std::exchange(lost_once, true);
      // Except under not_taken, the world moves even when the reply is dropped.
      if (!lose || c.then != Then::not_taken) world_["currentCityId"] = id;
      if (lose) return FakeReply::drop();
      return FakeReply::json({{"ok", true}, {"result", Json::object()}, {"player", world_}});
    });
    // The player read returns the current world, unless read_fails makes every read drop.
    server.script_handler(client->endpoints->path("player"), [this, &c](const RecordedRequest&) {
      std::lock_guard lock(mutex_);
      if (c.then == Then::read_fails) return FakeReply::drop();
      return FakeReply::json({{"player", world_}});
    });
    run("noi_chinh_moi");
    EXPECT_EQ(take_lines(), concat({{kEveryCityHeader}, c.lines})) << c.name;
    EXPECT_EQ(sent_requests(), c.requests) << c.name;
  }
}

TEST_F(EveryCityTest, WithoutCitiesOnlyTheFinalCheckRuns) {
  // Without a usable city list or current city, only the header is written and nothing is sent,
  // not even a switch back.
  const struct {
    const char* name;
    bool has_player;
    Json player;
  } cases[] = {
      {"no player document", false, Json()},
      {"cities not a list", true, Json{{"currentCityId", 1}, {"cities", {{"cityId", 1}}}}},
      {"empty city list", true, Json{{"currentCityId", 1}, {"cities", Json::array()}}},
      {"no current city", true, Json{{"cities", "none"}}},
  };
  for (const auto& c : cases) {
    reset();
    if (c.has_player) set_player(c.player);
    run("noi_chinh_moi");
    EXPECT_EQ(take_lines(), Lines{kEveryCityHeader}) << c.name;
    EXPECT_TRUE(server.requests().empty()) << c.name;
  }
}

// ------------------------------------------------------------------ the planner's three tasks

// A Phủ quan (13) at level 3, one house (15) that can be raised, a barracks (23) and 790
// Trường Kích Binh.
Json developing_player() {
  // With 5000 gold the house's cost of 10 is covered. 790 soldiers is above the default target of
  // 500 and below 800.
  return city_player({{13, 3, 2}, {15, 1, 3}, {23, 1, 4}}, Json{{"gold", 5000}},
                     Json{{"soldiers", {{{"soldierId", 1000}, {"count", 790}}}}});
}
// The only cost known is the house (15) to level 2, so the planner's single upgrade is at position
// 3.
Json house_rules() {
  Json rules = Json::object();
  rules["buildCost"]["15"]["2"] = {{"gold", 10}};
  return rules;
}
const char* const kUpgradeLine = "  ✔ Tự phát triển: nâng Nhà dân → cấp 2 — xong";

TEST_F(ExtendedTaskTest, BuildingAndResearchRunThePlannerWithoutTraining) {
  // Both tasks upgrade the house and send no training, although the settings name a troop target.
  const struct {
    const char* code;
    const char* header;
  } cases[] = {
      {"xay_dung", "— Việc mở rộng (chạy bằng lệnh gốc): Xây dựng tự động —"},
      {"nghien_cuu", "— Việc mở rộng (chạy bằng lệnh gốc): Nghiên cứu tự động —"},
  };
  for (const auto& c : cases) {
    reset();
    set_player(developing_player());
    set_rules(house_rules());
    // Troop targets in the settings never reach these two.
    run(c.code, Json{{"troops", "Trường Kích Binh: 900"}, {"vars", {{"p2_tu_dong", false}}}});
    EXPECT_EQ(take_lines(), (Lines{c.header, kUpgradeLine})) << c.code;
    EXPECT_EQ(sent(), (Sent{{"building_upgrade", {{"position", 3}}}})) << c.code;
  }
}

TEST_F(ExtendedTaskTest, TrainingAimsAtItsOwnTarget) {
  // The default target of 500 is already met by 790. Text "800" leaves 800 - 790 = 10 to quote and
  // train, and "me" 0 leaves no target at all.
  const char* const kHeader = "— Việc mở rộng (chạy bằng lệnh gốc): Luyện lính tự động —";
  const Lines kEnough{"  · Huấn luyện: Trường Kích Binh đã đủ mục tiêu 500 (đang có 790) — bỏ qua"};
  const struct {
    const char* name;
    Json cfg;
    Lines training;
  } cases[] = {
      {"catalogue default 500", Json::object(), kEnough},
      {"block without me", with_params("luyen_linh", Json::object()), kEnough},
      {"me as numeric text",
       with_params("luyen_linh", {{"me", "800"}}),
       {"  · Huấn luyện: báo giá 10 Trường Kích Binh: {}",
        "  ✔ Huấn luyện: 10 Trường Kích Binh — xong"}},
      {"me 0 sets no target",
       with_params("luyen_linh", {{"me", 0}}),
       {"  · Huấn luyện: không có mục tiêu nào đặt"}},
  };
  for (const auto& c : cases) {
    reset();
    set_player(developing_player());
    set_rules(house_rules());
    run("luyen_linh", c.cfg);
    // The planner's upgrade line comes before the training lines in every case.
    EXPECT_EQ(take_lines(), concat({{kHeader, kUpgradeLine}, c.training})) << c.name;
  }
  // The 800 case priced and trained the ten missing soldiers in the current city.
  reset();
  set_player(developing_player());
  set_rules(house_rules());
  run("luyen_linh", with_params("luyen_linh", {{"me", 800}}));
  EXPECT_EQ(sent(),
            (Sent{{"building_upgrade", {{"position", 3}}},
                  {"training_quote_state", {{"cityId", 1}, {"soldierId", 1000}, {"amount", 10}}},
                  {"soldier_train", {{"soldierId", 1000}, {"amount", 10}}}}));
}

}  // namespace
}  // namespace omra::test
