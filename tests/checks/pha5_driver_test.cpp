/*
 * Runs the Pha 5 check against the fake server and compares its report lines, and in one test its
 * full request list, against fixed expectations. The two fight switches write a line only when
 * their parent read switch is on and the player has no generals, and then they only skip. Refused
 * tower and tournament reads write the error line followed by a report with default values.
 * Refused event, national war and cross-server reads write a single warning in place of the
 * report.
 */
#include <gtest/gtest.h>

#include "checks/drivers.h"
#include "tests/checks/pha5_requests.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

const char* const kHeader = "— Pha 5: Hoạt động —";

// Both fight switches are on here, but without generals they add lines and no requests, so the
// request list equals the read-only sequence.
const Json kAllOn{{"p5_thap", true},         {"p5_thap_danh", true},  {"p5_bat_chu", true},
                  {"p5_bat_chu_danh", true}, {"p5_ty_vo", true},      {"p5_su_kien", true},
                  {"p5_cu_diem", true},      {"p5_quoc_chien", true}, {"p5_kvk", true}};

class Pha5Driver : public ContextFixture {};

TEST_F(Pha5Driver, EverySwitchOnWithoutGenerals) {
  load_player({{"generals", Json::array()}});
  // floor wins over tang, and the empty giaiDoan wins over phase, which gives the "?" stage.
  reply_meta("tower", {{"floor", 12}, {"tang", 15}});
  reply_meta("tournament", {{"giaiDoan", ""}, {"phase", "2"}});
  pha5_driver(ctx, kAllOn);
  EXPECT_EQ(sent_requests(), pha5_read_requests(*client->endpoints));
  EXPECT_EQ(lines, (Lines{
                       kHeader,
                       "  · Tháp Phong Thần: đã kiểm tra (tầng hiện tại 12)",
                       "  · Leo tháp: chưa có tướng — bỏ qua",
                       "  · Bất Chu Sơn: đã kiểm tra phó bản",
                       "  · Đánh Bất Chu Sơn: chưa có tướng — bỏ qua",
                       "  · Tỷ võ: giai đoạn ? — chỉ đọc, không đăng ký",
                       "  · Sự kiện TNL: đã kiểm tra — không nhận thưởng mốc",
                       "  · Cứ điểm bang: đã kiểm tra lịch — không đăng ký",
                       "  · Quốc chiến TNL: đã kiểm tra — không thực hiện thao tác ghi",
                       "  · KvK liên server: Chưa mở chiến trường (chỉ đọc)",
                   }));
}

// The tower reply is scripted once for all cases with only tang, so the floor reads 15. A general
// list missing from the player counts as none, and a fight switch set to 1 counts as on.
TEST_F(Pha5Driver, FightSwitchesNeedTheirParentAndNoGenerals) {
  const struct {
    const char* name;
    Json player;
    Json vars;
    Lines lines;
  } cases[] = {
      {"climb without the tower switch",
       {{"generals", Json::array()}},
       {{"p5_thap_danh", true}, {"p5_bat_chu_danh", true}},
       {kHeader}},
      {"generals present",
       {{"generals", {{{"gi", 1}}}}},
       {{"p5_thap", true}, {"p5_thap_danh", true}, {"p5_bat_chu", true}, {"p5_bat_chu_danh", true}},
       {kHeader, "  · Tháp Phong Thần: đã kiểm tra (tầng hiện tại 15)",
        "  · Bất Chu Sơn: đã kiểm tra phó bản"}},
      {"no player generals at all",
       Json::object(),
       {{"p5_thap", true}, {"p5_thap_danh", 1}},
       {kHeader, "  · Tháp Phong Thần: đã kiểm tra (tầng hiện tại 15)",
        "  · Leo tháp: chưa có tướng — bỏ qua"}},
  };
  reply_meta("tower", {{"tang", 15}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load_player(c.player);
    pha5_driver(ctx, c.vars);
    EXPECT_EQ(lines, c.lines);
  }
}

// A numeric phase is printed as it is, and a cross-server reply without a message reports that the
// state was read. A tournament reply that is not an object writes no tournament line at all.
TEST_F(Pha5Driver, TournamentAndCrossServerReplies) {
  load_player({{"generals", Json::array()}});
  const struct {
    const char* name;
    Json tournament;
    Json kvk;
    Lines lines;
  } cases[] = {
      {"stage from phase, kvk without message",
       {{"phase", 3}},
       {{"state", 1}},
       {kHeader, "  · Tỷ võ: giai đoạn 3 — chỉ đọc, không đăng ký",
        "  · KvK liên server: đã đọc trạng thái (chỉ đọc)"}},
      {"tournament meta not an object writes nothing",
       Json::array({1}),
       {{"message", "Mùa 4"}},
       {kHeader, "  · KvK liên server: Mùa 4 (chỉ đọc)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reply_meta("tournament", c.tournament);
    server.script(client->endpoints->path("cross_server_state"), FakeReply::json(c.kvk));
    reset();
    pha5_driver(ctx, {{"p5_ty_vo", true}, {"p5_kvk", true}});
    EXPECT_EQ(lines, c.lines);
  }
}

// The 403 reply's message is the one quoted. Tower and tournament still report floor 0 and stage
// "?", while the other three failures each leave only their warning line.
TEST_F(Pha5Driver, FailuresWriteTheirOwnLines) {
  load_player({{"generals", Json::array()}});
  refuse("tower", "Bảo trì");
  refuse("tournament", "Bảo trì");
  refuse("event_state", "Sự kiện đã đóng");
  refuse("national_war", "Chưa mở");
  server.script(client->endpoints->path("cross_server_state"),
                FakeReply::json({{"message", "Không có quyền"}}, 403));
  pha5_driver(ctx, {{"p5_thap", true},
                    {"p5_ty_vo", true},
                    {"p5_su_kien", true},
                    {"p5_quoc_chien", true},
                    {"p5_kvk", true}});
  EXPECT_EQ(lines, (Lines{
                       kHeader,
                       "  ! " + cmd("tower") + " lỗi: Bảo trì",
                       "  · Tháp Phong Thần: đã kiểm tra (tầng hiện tại 0)",
                       "  ! " + cmd("tournament") + " lỗi: Bảo trì",
                       "  · Tỷ võ: giai đoạn ? — chỉ đọc, không đăng ký",
                       "  ! Sự kiện TNL: Sự kiện đã đóng",
                       "  ! Quốc chiến TNL: Chưa mở",
                       "  ! KvK: Không có quyền",
                   }));
}

}  // namespace
}  // namespace omra::test
